// Carries the precompiled headers that the project's targets reuse.
