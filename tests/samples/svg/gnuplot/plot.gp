set terminal svg enhanced font "DejaVu Sans,12" size 800,600
set output 'plot.svg'
set title "Hello 図面"
set style fill solid 0.5
plot [0:10] sin(x) with lines lw 2, cos(x) with filledcurves y1=0, x/10 with points
