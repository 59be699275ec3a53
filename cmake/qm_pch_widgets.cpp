// Compiles the shared precompiled widget header once; the targets that link Qt Widgets reuse it.
