set terminal pdfcairo color solid enhanced font "DejaVu Sans,12" size 20cm,15cm
set output 'plot.pdf'
set title "Hello 図面"
set style fill solid 0.5
plot [0:10] sin(x) with lines lw 2, cos(x) with filledcurves y1=0, x/10 with points
