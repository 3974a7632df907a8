start output="a.jww"
polyline -2147483648 2147483647 0 0
﻿text 1 2 3 4 5 "" ""
end