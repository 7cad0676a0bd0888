#!/usr/bin/env bash
# Renders report and screen pages to PNG with headless Chromium at 1280 px, so anyone can look at them.
#
#   bench/render_pages.sh [-o OUTPUT_DIR] [REPORT_FILE...]
#
# Without files it builds the program, serves a small site on 127.0.0.1 that has a finding in every
# report section, crawls it into a temporary workspace once in English and once in German, and renders
# the eight report files of each crawl and the four screen pages (website list, report list, website
# details, about) into OUTPUT_DIR/english and OUTPUT_DIR/german. Needs `scripts/deps.sh render`
# (chromium, python3). PNGs go to OUTPUT_DIR (default build/render). Chromium gets a dead proxy and no
# name resolution, so nothing leaves the machine.
set -euo pipefail
cd "$(dirname "$0")/.."

output=build/render
if [ "${1:-}" = "-o" ]; then
    output=$2
    shift 2
fi
mkdir -p "$output"
scripts/deps.sh render

scratch=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

files=("$@")
targets=()
if [ ${#files[@]} -eq 0 ]; then
    build="${CORVANE_BUILD_DIR:-build}"
    CORVANE_TARGETS="corvane screen_pages" scripts/build.sh
    cat >"$scratch/site.py" <<'EOF'
# A small site with one finding or more for every report section. Prints its port, then serves.
import http.server, sys

def page(title, body, description="A page of the test site.", charset='<meta charset="utf-8">', extra=""):
    head = charset + (f"<title>{title}</title>" if title else "")
    if description:
        head += f'<meta name="description" content="{description}">'
    return f"<!DOCTYPE html><html><head>{head}{extra}</head><body>{body}</body></html>"

links = " ".join(f'<a href="{target}">{target}</a>' for target in [
    "about.html", "about.html#team", "about.html#nowhere", "contact.html#form", "old", "temp", "gone.html",
    "secret", "crash", "dup1.html", "dup2.html", "copy1.html", "copy2.html", "notitle.html", "nodesc.html",
    "nocharset.html", "latin.html", "long.html", "refresh.html", "style.css", "logo.png", "missing.png",
    "blog.html", "blog2.html", "https://example.org/", "https://example.org/partner?id=7", "mailto:info@example.org",
    "http://corvane.invalid/editskipexternal", "https://example.org/?next=http://corvane.invalid/autoupdate"])
copy = page("Copy", "<p>The same body under two addresses.</p>")
html = "text/html; charset=utf-8"
pages = {
    "/": (200, html, page("Home", links), None),
    "/about.html": (200, html, page("About us", '<h2 id="team">Team</h2><a href="index.html">home</a>'), None),
    "/contact.html": (200, html, page("Contact", '<a href="about.html#staff">staff</a>'), None),
    "/index.html": (200, html, page("Home", "<p>Home under its own name.</p>"), None),
    "/old": (301, html, "", "/about.html"),
    "/temp": (302, html, "", "/contact.html"),
    "/secret": (403, html, page("Forbidden", ""), None),
    "/crash": (500, html, page("Server error", ""), None),
    "/dup1.html": (200, html, page("Same title", "<p>One.</p>", "Same description"), None),
    "/dup2.html": (200, html, page("Same title", "<p>Two.</p>", "Same description"), None),
    "/copy1.html": (200, html, copy, None),
    "/copy2.html": (200, html, copy, None),
    "/notitle.html": (200, html, page("", "<p>No title.</p>"), None),
    "/nodesc.html": (200, html, page("No description", "<p>.</p>", description=""), None),
    "/nocharset.html": (200, "text/html", page("No charset", "<p>.</p>", charset=""), None),
    "/latin.html": (200, html, page("Latin", "<p>.</p>", charset='<meta charset="iso-8859-1">'), None),
    "/long.html": (200, html, page("A title that is much longer than the sixty characters a search engine shows",
                                   "<p>.</p>", "A description " * 20,
                                   extra='<meta name="keywords" content="' + "keyword, " * 40 + '">'), None),
    "/refresh.html": (200, html, page("Refresh", "<p>.</p>", extra='<meta http-equiv="refresh" content="5; url=/">'),
                      None),
    "/style.css": (200, "text/css", "body { background: url(logo.png); }", None),
    "/logo.png": (200, "image/png", "\x89PNG fake", None),
    "/blog.html": (200, html, page("Tom &amp; Jerry &#8211; Blog", "<p>1</p>", "Caf&eacute; &lt;b&gt; &amp; more"), None),
    "/blog2.html": (200, html, page("Tom &#38; Jerry &ndash; Blog", "<p>2</p>", "Caf&eacute; &lt;b&gt; &amp; more"), None),
}

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_HEAD(self):
        self.answer(False)

    def do_GET(self):
        self.answer(True)

    def answer(self, with_body):
        status, content_type, text, location = pages.get(self.path, (404, html, page("Not found", ""), None))
        body = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        if location:
            # Absolute: the crawl takes a Location as it stands, and only an absolute one becomes a page.
            self.send_header("Location", f"http://127.0.0.1:{self.server.server_address[1]}{location}")
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def log_message(self, *args):
        pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
EOF
    python3 "$scratch/site.py" >"$scratch/port" &
    server=$!
    for _ in $(seq 50); do [ -s "$scratch/port" ] && break; sleep 0.1; done
    port=$(cat "$scratch/port")
    for language in english german; do
        workspace="$scratch/$language"
        mkdir -p "$workspace" "$output/$language"
        [ $language = german ] && printf '[CONFIG]\nLANGFILE=deutsch.lang\n' >"$workspace/config.ini"
        # Exit code 1 only says that the site has broken links, which it has on purpose.
        no_proxy=127.0.0.1 "$build/cli/corvane" crawl "http://127.0.0.1:$port/" --quiet --workspace "$workspace" \
            >"$scratch/crawl.log" || [ $? -eq 1 ] || { cat "$scratch/crawl.log" >&2; exit 1; }
        main=$(sed -n 's/^report: //p' "$scratch/crawl.log")
        for suffix in "" .404 .3xx .4xx .5xx .anchors .full.internal .full.external; do
            files+=("${main%.report.html}.report$suffix.html")
            targets+=("$output/$language")
        done
        # The screen pages need the program folder of the command line, whose res/ holds the pictures.
        while read -r screen; do
            files+=("$screen")
            targets+=("$output/$language")
        done < <("$build/bench/screen_pages" "$workspace" "$(realpath "$build/cli")" "$scratch/$language" $language)
    done
fi

# A height that fits the page: report files are UTF-16, screen pages UTF-8.
height_of() {
    local text rows tables breaks
    if [ "$(head -c 2 "$1" | od -An -tx1 | tr -d ' ')" = fffe ]; then
        text=$(iconv -f UTF-16 -t UTF-8 "$1")
    else
        text=$(cat "$1")
    fi
    rows=$(grep -o '<tr>' <<<"$text" | wc -l)
    tables=$(grep -o 'class="tab"' <<<"$text" | wc -l)
    # Lists inside a row (the details page's home page names) add a line each.
    breaks=$(grep -o '<br' <<<"$text" | wc -l)
    local height=$((300 + rows * 34 + tables * 120 + breaks * 20))
    [ $height -gt 30000 ] && height=30000
    echo $height
}

for i in "${!files[@]}"; do
    file=${files[$i]}
    name=$(basename "$file" .html)
    case "$name" in
        screen.*) name=${name#screen.}; png="${targets[$i]:-$output}/screen.$name.png" ;;
        *) name=${name#*.report}; png="${targets[$i]:-$output}/report${name:-.main}.png" ;;
    esac
    chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run --disable-sync \
        --disable-background-networking --disable-component-update --proxy-server=127.0.0.1:9 \
        --host-resolver-rules="MAP * ~NOTFOUND" --user-data-dir="$scratch/chromium" \
        --window-size=1280,"$(height_of "$file")" --screenshot="$png" "file://$(realpath "$file")" 2>/dev/null
    echo "$png"
done
