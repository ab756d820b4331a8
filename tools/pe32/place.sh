# Sourced by session.sh and run.sh: where the i386 root lives. It is kept
# outside every clone, in the machine's cache of things that can be made
# again (/var/cache: the session runs as root anyway), so that every clone
# and every later run on the machine reuses one root instead of spending
# minutes on debootstrap and emulated package installs. Its name carries a
# hash of the steps that make it (root.sh, without its comments): a change to
# them makes a root of its own and leaves the older one alone.
# H4RX_PE32_CACHE puts the roots elsewhere (a CI cache folder, say).
# Expects $here; sets $pe32_cache and $root.
pe32_cache=${H4RX_PE32_CACHE:-/var/cache/h4rx}
pe32_key=$(grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$here/root.sh" | sha256sum | cut -c1-16)
root=$pe32_cache/pe32root-$pe32_key
