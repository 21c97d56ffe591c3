#pragma once

// What the screens are handed when they are made: the one SharedState and the platform services.
// main() owns all of them. The ways between the screens are the screens' own signals, which the
// app layer connects.

class FileDialogs;
class Launcher;
class MessageBoxes;
class Printer;
struct SharedState;

struct Services
{
    SharedState& state;
    MessageBoxes& messages;
    Printer& printer;
    Launcher& launcher;

    // The file chooser of "Save as CSV..."; the grids offer no saving without one.
    FileDialogs* files = nullptr;
};
