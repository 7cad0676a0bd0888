#!/bin/sh
# A link-check job for any CI: crawls the site, writes JUnit, SARIF, JSON and Markdown files for the
# CI to pick up and the report pages as files that open in any browser (report.html first), compares
# with the previous crawl and fails only on problems the previous crawl did not have. Keep
# $CORVANE_WORKSPACE between runs (a cache) so that there is a previous crawl.
#
#   SITE_DIR=public scripts/ci-example.sh                  # a built site, checked from disk
#   SITE_URL=https://www.example.org/ scripts/ci-example.sh  # a site on the web
#
# CORVANE      the program (default: corvane on PATH)
# SITE_DIR     the folder of a built site: its files are read from disk, no server is needed
# SITE_URL     the start URI of a site on the web; with SITE_DIR, the address the folder is deployed at
# REPORT_DIR   where the files go (default: link-report)
# CORVANE_WORKSPACE   the workspace folder to keep between runs (default: .corvane-workspace)
set -eu

corvane=${CORVANE:-corvane}
if [ -n "${SITE_DIR:-}" ]; then
    set -- "$SITE_DIR"
    [ -z "${SITE_URL:-}" ] || set -- "$@" --site-url "$SITE_URL"
else
    set -- "${SITE_URL:?set SITE_DIR to the folder of a built site or SITE_URL to the start URI of a site}"
fi
out=${REPORT_DIR:-link-report}
export CORVANE_WORKSPACE="${CORVANE_WORKSPACE:-$PWD/.corvane-workspace}"
mkdir -p "$out"

status=0
"$corvane" crawl "$@" --quiet --fail-on new \
    --output junit="$out/links.junit.xml" \
    --output sarif="$out/links.sarif" \
    --output json="$out/links.json" \
    --output markdown="$out/links.md" \
    --portable-reports "$out" || status=$?

# The website just crawled is the newest of the workspace: number 1. The first crawl has nothing
# to compare with, which is no failure of the job.
"$corvane" diff 1 --output markdown="$out/changes.md" --output json="$out/changes.json" || true

# A job summary where the CI offers one (GitHub Actions); elsewhere the files are artifacts.
if [ -n "${GITHUB_STEP_SUMMARY:-}" ]; then
    cat "$out/links.md" >> "$GITHUB_STEP_SUMMARY"
    [ ! -f "$out/changes.md" ] || cat "$out/changes.md" >> "$GITHUB_STEP_SUMMARY"
fi
exit "$status"
