polygon 1 2 3
polyline 1 2
