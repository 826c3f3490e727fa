#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes CHANGELOG.md as a Debian changelog, the form lintian reads in
# /usr/share/doc/tarnwick/changelog.gz:
#
#   debian-changelog.sh CHANGELOG.md OUTPUT PACKAGE VERSION DATE MAINTAINER
#
# CHANGELOG.md, after its introduction: one entry a version, newest first,
# each a heading "## VERSION (YYYY-MM-DD)" followed by paragraphs and
# "- " items whose further lines are indented by two spaces; backticks are
# dropped. The newest entry must be VERSION of DATE (the version and the
# release date of the build), so that a new version cannot be built
# without its entry. Every line of the changes fits in 80 columns.
set -eu

if [ $# -ne 6 ]; then
    echo "usage: $0 CHANGELOG.md OUTPUT PACKAGE VERSION DATE MAINTAINER" >&2
    exit 2
fi

trap 'rm -f "$2.tmp"' EXIT
LC_ALL=C awk -v package="$3" -v version="$4" -v date="$5" -v maintainer="$6" '
function fail(message) {
    printf "%s:%d: %s\n", FILENAME, FNR, message > "/dev/stderr"
    failed = 1
    exit 1
}
function emit(line) {
    if (length(line) > 80)
        fail("the changelog line \"" line "\" is longer than 80 columns")
    print line
}
function trailer(day,    command, stamp) {
    command = "date -u -d " day " \"+%a, %d %b %Y 12:00:00 +0000\""
    if ((command | getline stamp) <= 0)
        fail("no date for " day)
    close(command)
    emit("")
    print " -- " maintainer "  " stamp
}
/^## / {
    if (entries > 0)
        trailer(entryDate)
    if (!match($0, /^## [0-9][0-9.]* \([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\)$/))
        fail("an entry starts \"## VERSION (YYYY-MM-DD)\", not \"" $0 "\"")
    entryVersion = $2
    entryDate = substr($3, 2, 10)
    if (entries == 0 && (entryVersion != version || entryDate != date))
        fail("the newest entry is " entryVersion " of " entryDate \
            "; the build is version " version " of " date)
    if (entries > 0)
        emit("")
    emit(package " (" entryVersion ") unstable; urgency=medium")
    emit("")
    ++entries
    started = 0
    blank = 0
    next
}
entries == 0 { next }
/^[ \t]*$/ { blank = 1; next }
{
    line = $0
    gsub(/`/, "", line)
    if (blank && started)
        emit("")
    blank = 0
    started = 1
    if (line ~ /^- /)
        emit("  * " substr(line, 3))
    else if (line ~ /^  [^ ]/)
        emit("    " substr(line, 3))
    else if (line ~ /^[^ ]/)
        emit("  " line)
    else
        fail("a line of an item is indented by two spaces")
}
END {
    if (failed)
        exit 1
    if (entries == 0) {
        printf "%s: no \"## VERSION (YYYY-MM-DD)\" entry\n", FILENAME > "/dev/stderr"
        exit 1
    }
    trailer(entryDate)
}
' "$1" > "$2.tmp"
mv "$2.tmp" "$2"
