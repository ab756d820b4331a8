# Sourced by session.sh and run.sh: where the root of one kind lives (pe32:
# the i386 Debian 12 root with 32-bit Wine; wine10: the Debian 13 root with
# Wine 10). Roots are kept outside every clone, in the machine's cache of
# things that can be made again (/var/cache: the session runs as root
# anyway), so that every clone and every later run on the machine reuses
# them instead of spending minutes on debootstrap and package installs. A
# root's name carries a hash of the steps that make it (steps.sh and the
# kind's root.sh, without their comments): a change to them makes a root of
# its own and leaves the older one alone. H4RX_ROOT_CACHE puts the roots
# elsewhere (a CI cache folder, say).
# Expects $here (this folder) and $kind; sets $kind_dir, $root_cache and $root.
kind_dir=$(cd "$here/../$kind" && pwd)
root_cache=${H4RX_ROOT_CACHE:-/var/cache/h4rx}
root_key=$(cat "$here/steps.sh" "$kind_dir/root.sh" | grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' |
    sha256sum | cut -c1-16)
root=$root_cache/${kind}root-$root_key
