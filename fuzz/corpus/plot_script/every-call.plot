# every call once, with escapes
settings paper=9 orientation=2 resolution=2540
parent 0x1234
caps 111
start doc="C:\\plans\\site.plan.dwg" output="out\x41.jww"
fillmode 2
bracket 1
pen FF0000 25
pen 01A0B0C0 0
brush 00ff00
bracket 0
polyline 0 0 100 0 100 100
polygon 0 0 10 0 10 10 0 10 5 5
curve 0 0 10 20 30 40 50 60
beginpath
polygon 0 0 1000 0 1000 1000
endpath
fillpath
text 100 200 -300 0 900 "MS Gothic\x82\xa0" "A\u3042\"\\\ud83d\ude00"
end
