# A small floor plan on A4 upright at 0.01 mm per device unit (2540 dpi).
# Coordinates are device units as a host sends them: the page point (x, y)
# in millimetres from the top left is sent as (21000 - 100x, 29700 - 100y),
# which the driver turns into an upright drawing.
settings paper=9 orientation=1 resolution=2540
caps 110
caps 111
start doc="C:\\plans\\sample.plan" output=""

# Sheet border and title block, black
pen 000000 100
polyline 20000 28700 1000 28700 1000 1000 20000 1000 20000 28700
pen 000000 25
polyline 10000 4000 1000 4000
polyline 10000 4000 10000 1000
polyline 10000 2500 1000 2500
polyline 5000 2500 5000 1000
text 9700 2900 500 0 0 "Arial" "Tarvo sample plan"
text 9700 1400 300 0 0 "Arial" "Scale 1:100"
text 4700 1400 300 0 0 "Arial" "Sheet 1/1"

# Outer walls: a path of two rings, filled even-odd, dark grey
bracket 1
pen 000000 35
brush 404040
bracket 0
beginpath
polygon 18000 25700 3000 25700 3000 9700 18000 9700
polygon 17700 25400 3300 25400 3300 10000 17700 10000
endpath
fillpath

# Inner walls, blue and wider
pen 0000FF 250
polyline 10500 25400 10500 18700
polyline 10500 17200 10500 10000
polyline 17700 16700 12000 16700
polyline 10500 14700 3300 14700

# Door swings, red
pen FF0000 25
polyline 10500 17200 10207 17229 9926 17314 9667 17453 9439 17639 9253 17867 9114 18126 9029 18407 9000 18700
polyline 10500 18700 9000 18700
polyline 13200 16700 13177 16934 13109 17159 12998 17367 12849 17549 12667 17698 12459 17809 12234 17877 12000 17900
polyline 12000 16700 12000 17900

# Furniture: a table (four corners), a round table (many corners), a bed
bracket 1
pen 808080 25
brush C08040
bracket 0
polygon 16000 22700 13000 22700 13000 20700 16000 20700
polygon 5700 12200 5807 11800 6100 11507 6500 11400 6900 11507 7193 11800 7300 12200 7193 12600 6900 12893 6500 13000 6100 12893 5807 12600
polygon 8500 23700 4500 23700 4500 21700
bracket 1
brush 80C0FF
bracket 0
polygon 9000 20200 4000 20200 4000 16200 9000 16200

# Room names, green, and the overall sizes along the walls
pen 008000 25
text 15500 18700 400 0 0 "Arial" "Living"
text 16500 12700 400 0 0 "Arial" "Kitchen"
text 8500 15200 400 0 0 "Arial" "Bedroom"
text 8000 10700 350 0 0 "Arial" "Bath"
polyline 18000 8200 3000 8200
polyline 18000 8500 18000 7900
polyline 3000 8500 3000 7900
text 11500 8400 300 0 0 "Arial" "15.00 m"
polyline 19000 25700 19000 9700
polyline 19300 25700 18700 25700
polyline 19300 9700 18700 9700
text 19200 16200 300 0 900 "Arial" "16.00 m"
text 1500 17700 300 0 900 "Arial" "Tarvo"

end
