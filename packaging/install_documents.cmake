# Run by `cmake --install` and by CPack (from the install(CODE) in CMakeLists.txt), when the prefix
# the files are installed for is known: fills the manual pages in with that prefix's help document,
# compresses them and the Debian changelog the way Debian wants them (gzip -9n: best compression, no
# file name or time stamp, so the same sources give the same bytes), and installs them with the
# copyright file.
#
# Set by the caller: NORVANE_DOCUMENTS_SOURCE_DIR, NORVANE_DOCUMENTS_WORK_DIR, NORVANE_VERSION,
# NORVANE_GZIP, NORVANE_MANDIR, NORVANE_DATADIR (the last two as GNUInstallDirs gives them).

function(norvane_installed_dir out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

function(norvane_gzip file)
  execute_process(COMMAND "${NORVANE_GZIP}" -9n -c "${file}" OUTPUT_FILE "${file}.gz" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${file}: ${status}")
  endif()
endfunction()

norvane_installed_dir(mandir "${NORVANE_MANDIR}")
norvane_installed_dir(datadir "${NORVANE_DATADIR}")

# What the manual pages fill in.
set(PROJECT_VERSION "${NORVANE_VERSION}")
set(NORVANE_INSTALLED_HELP_DOCUMENT "${datadir}/norvane/norvane-help.html")

set(work "${NORVANE_DOCUMENTS_WORK_DIR}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
set(pages)
foreach(page norvane.1 norvane-cli.1 norvane-help.1)
  configure_file("${NORVANE_DOCUMENTS_SOURCE_DIR}/${page}" "${work}/${page}" @ONLY)
  norvane_gzip("${work}/${page}")
  list(APPEND pages "${work}/${page}.gz")
endforeach()
file(COPY_FILE "${NORVANE_DOCUMENTS_SOURCE_DIR}/changelog" "${work}/changelog")
norvane_gzip("${work}/changelog")

set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(INSTALL ${pages} DESTINATION "${mandir}/man1" PERMISSIONS ${readable})
file(INSTALL "${NORVANE_DOCUMENTS_SOURCE_DIR}/copyright" "${work}/changelog.gz"
     DESTINATION "${datadir}/doc/norvane" PERMISSIONS ${readable})
