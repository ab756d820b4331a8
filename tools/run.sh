#!/bin/sh
# Builds h4rx and starts it under Wine.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
"$top/tools/build.sh" win64 win32
echo "Built build/win32 and build/win64. The main window is not there yet: nothing to start."
