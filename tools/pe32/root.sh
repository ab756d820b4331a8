# Sourced by ../chroot/session.sh: what the i386 root is made of (the steps
# are ../chroot/steps.sh). Its name is a hash of both files without their
# comments (../chroot/place.sh): whatever changes what goes into the root
# must change a line here or there.
root_suite=bookworm
root_arch=i386
root_packages="wine wine32 fonts-wine"
