#!/bin/sh
# session.sh COMMAND [ARGS...]: runs COMMAND where the programs of this
# kind's root run (../chroot/session.sh); --prepare only makes the root.
exec "$(dirname "$0")/../chroot/session.sh" pe32 "$@"
