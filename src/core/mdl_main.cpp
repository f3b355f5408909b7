// The shared module.
