// Placeholder so the library has a translation unit; replaced as the area is built.
