# Sourced by ../chroot/session.sh: what the Wine 10 root is made of (the
# steps are ../chroot/steps.sh): Debian 13 with its 64-bit Wine, the Wine of
# Linux users' own distributions, which runs the win64 build. Its name is a
# hash of both files without their comments (../chroot/place.sh): whatever
# changes what goes into the root must change a line here or there.
root_suite=trixie
root_arch=amd64
root_packages="wine wine64 fonts-wine"
