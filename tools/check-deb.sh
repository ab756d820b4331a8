#!/bin/sh
# check-deb.sh: builds the Debian package of h4rx-cli and checks it: it holds
# the program, the man page, the bash completion, the copyright and the
# changelog, and lintian finds no error in it (its warnings are shown; they
# do not fail the check). Installs lintian where it is missing.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
H4RX_EXTRA_PACKAGES=lintian "$top/tools/setup.sh"
package=$("$top/tools/make-deb.sh")
listed=$(dpkg-deb -c "$package")
for file in ./usr/bin/h4rx-cli ./usr/share/man/man1/h4rx-cli.1.gz \
    ./usr/share/bash-completion/completions/h4rx-cli ./usr/share/doc/h4rx-cli/copyright \
    ./usr/share/doc/h4rx-cli/changelog.gz; do
    if ! echo "$listed" | grep -q " $file\$"; then
        echo "$package: $file is missing"
        exit 1
    fi
done
status=0
report=$(lintian --fail-on error --tag-display-limit 0 "$package" 2>&1) || status=$?
# lintian warns when it runs as root (CI does): that says nothing of the package.
echo "$report" | grep -v "running with root privileges is not recommended" || true
if [ $status -ne 0 ]; then
    echo "$package: lintian finds errors (above)"
    exit 1
fi
echo "$package: the five files, and no lintian error"
