// Carries the precompiled Qt Test headers that every test executable reuses.
