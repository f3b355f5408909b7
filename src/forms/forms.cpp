// The forms runtime.
