#!/bin/sh
# check-layers.sh [TOP]: fails when a folder includes a folder above it.
# The layers, from the bottom (docs/ARCHITECTURE.md says what each holds):
#   text/ and files/; gzip/; archive/; extract/; app/, cli/ and gzip_win/.
# A folder includes its own headers and those of the layers below it, never
# one of its own layer's others. toolkit/, the window layer, stands beside
# the core: it includes only text/ and files/, and only app/ includes it. testsupport/ is included only from tests/
# and tools/, which include everything else but each other. Every quoted
# include names its folder, so that this check can see it; a bare name must
# lie beside the file that includes it.
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top" || exit 2

level() {
    case $1 in
        text | files) echo 0 ;;
        gzip) echo 1 ;;
        toolkit) echo 1 ;;
        archive) echo 3 ;;
        extract) echo 4 ;;
        app | cli | gzip_win) echo 5 ;;
        *) echo "" ;;
    esac
}

# May a file of folder $1 include a header of folder $2?
allowed() {
    from=$1 to=$2
    [ "$from" = "$to" ] && return 0
    # The window layer: app/ only, besides tests and tools.
    if [ "$to" = toolkit ]; then
        case $from in app | tests | tools) return 0 ;; *) return 1 ;; esac
    fi
    case $from in
        tests) [ "$to" != tools ] && [ -n "$(level "$to")$(echo "$to" | grep -x testsupport)" ] ;;
        tools) [ "$to" != tests ] && [ -n "$(level "$to")$(echo "$to" | grep -x testsupport)" ] ;;
        testsupport) [ -n "$(level "$to")" ] ;;
        *)
            fromLevel=$(level "$from") toLevel=$(level "$to")
            [ -n "$fromLevel" ] && [ -n "$toLevel" ] && [ "$toLevel" -lt "$fromLevel" ]
            ;;
    esac
}

faults=$(mktemp)
trap 'rm -f "$faults"' EXIT
find . -path ./build -prune -o -path ./.git -prune -o \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.rc' \) -print | sort |
    while read -r file; do
        file=${file#./}
        from=${file%%/*}
        [ "$from" = "$file" ] && continue  # a file at the top has no layer
        grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
            sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1 \2/' |
            while read -r line included; do
                case $included in
                    */*)
                        to=${included%%/*}
                        allowed "$from" "$to" ||
                            echo "$file:$line: $from/ includes $included" >>"$faults"
                        ;;
                    *)
                        # Generated into the build tree: the version.
                        [ "$included" = Version.h ] && continue
                        [ -f "$(dirname "$file")/$included" ] ||
                            echo "$file:$line: \"$included\" is reached through an include path; name its folder" >>"$faults"
                        ;;
                esac
            done
    done
if [ -s "$faults" ]; then
    cat "$faults"
    echo "check-layers: $(wc -l <"$faults") include(s) against the layers" >&2
    exit 1
fi
echo "check-layers: every include keeps to the layers"
