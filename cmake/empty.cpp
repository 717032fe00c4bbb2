// A folder that has no sources of its own yet still builds as a library.
