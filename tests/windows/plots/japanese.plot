# Japanese texts, which the driver converts into the ANSI code page (932 on a
# Japanese Windows, CP932 in the native build): the drawing's bytes must be
# the same from both builds. Angles in tenths of a degree, sizes in device
# units; A3 landscape at 0.1 mm per device unit.
settings paper=8 orientation=2 resolution=254
caps 110
caps 111
start doc="C:\\図面\\敷地図.plan" output=""

pen 000080 25
polyline 4000 2800 200 2800 200 200 4000 200 4000 2800
text 3800 2600 50 0 0 "ＭＳ ゴシック" "敷地図　サンプル"
text 3800 2400 40 0 0 "ＭＳ 明朝" "木造平面例（１／１００）"
text 3800 2200 40 0 450 "ＭＳ ゴシック" "Ａマンション立面例"
text 3800 2000 40 20 900 "Arial" "半角ｶﾀｶﾅ と ひらがな と 漢字"
text 3800 1800 40 0 -300 "Arial" "記号 ①②③ ※ 〒 ￥"
text 3800 1600 40 0 0 "Arial" "表にない文字 😀 € ā"

bracket 1
pen 800000 35
brush FFE0C0
bracket 0
polygon 3000 1500 2000 1500 1800 1000 2500 600 3200 1000
text 2500 1100 60 0 0 "ＭＳ ゴシック" "居間"

end
