# Art (appends to content_outputs).
