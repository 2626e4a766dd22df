# Sounds and music (appends to content_outputs).
