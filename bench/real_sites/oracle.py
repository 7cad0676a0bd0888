#!/usr/bin/env python3
"""What a browser makes of a static site on disk, compared with the program's findings.

Usage:
  oracle.py --root DIR --base http://127.0.0.1:PORT/ [--start PATH] [--findings FILE.json]
            [--name NAME] [-v] [--dump FILE.json]

Reads the files below ROOT as nginx serves them at BASE (a folder answers with its index.html,
a folder without a trailing "/" is a 301 to the folder, a folder without index.html is a 403,
anything else missing is a 404), follows every link a browser would from the start page, and
lists the broken links, the missing anchors and the pages without title, description or charset.
With --findings (the program's `--output json=FILE`) it prints true / false / missed per kind.

Python 3 standard library only.
"""

import argparse
import codecs
import collections
import hashlib
import html
import html.entities
import html.parser
import json
import os
import re
import sys
import urllib.parse

# --- Character references in attribute values -------------------------------------------------------
# html.parser decodes attribute values with html.unescape, which also decodes a legacy name without
# ";" before "=" or a letter ("?a=1&not=2"); browsers leave those as written in attributes.

_CHARREF = re.compile(r"&(#[0-9]+;?|#[xX][0-9a-fA-F]+;?|[^\t\n\f <&#;]{1,32};?)")
_LEGACY = {name for name in html.entities.html5 if not name.endswith(";")}


def _attribute_ref(match):
    ref = match.group(1)
    if ref.startswith("#") or ref.endswith(";"):
        return html.unescape(match.group(0))
    for length in range(len(ref), 0, -1):
        if ref[:length] in _LEGACY:
            rest = ref[length:] + match.string[match.end():match.end() + 1]
            if rest and (rest[0] == "=" or (rest[0].isascii() and rest[0].isalnum())):
                return match.group(0)
            return html.entities.html5[ref[:length]] + ref[length:]
    return match.group(0)


def attribute_unescape(value):
    return _CHARREF.sub(_attribute_ref, value) if "&" in value else value


html.parser.unescape = attribute_unescape  # html.parser calls it for attribute values (and text)

# --- URLs as a browser parses them ---------------------------------------------------------------------

_SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.\-]*:")
_DOT = {".", "%2e"}
_DOTDOT = {"..", ".%2e", "%2e.", "%2e%2e"}


def remove_dot_segments(path):
    out = []
    segments = path.split("/")
    for i, seg in enumerate(segments[1:], 1):
        last = i == len(segments) - 1
        low = seg.lower()
        if low in _DOT:
            if last:
                out.append("")
        elif low in _DOTDOT:
            if out:
                out.pop()
            if last:
                out.append("")
        else:
            out.append(seg)
    return "/" + "/".join(out)


def resolve(base, value):
    """The absolute URL of attribute value `value` on a page whose base URL is `base`, as the
    URL parser of a browser gives it (fragment included), or None when it is no http link."""
    value = value.strip("\x00\x01\x02\x03\x04\x05\x06\x07\x08\t\n\x0b\x0c\r\x0e\x0f"
                        "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f ")
    value = value.replace("\t", "").replace("\n", "").replace("\r", "")
    m = _SCHEME.match(value)
    if m and m.group(0).lower() not in ("http:", "https:"):
        return None  # mailto:, javascript:, data:, ...
    # In http(s) URLs "\" is "/" up to the query or fragment.
    cut = min([i for i in (value.find("?"), value.find("#")) if i >= 0] or [len(value)])
    value = value[:cut].replace("\\", "/") + value[cut:]
    try:
        url = urllib.parse.urljoin(base, value)
        parts = urllib.parse.urlsplit(url)
    except ValueError:
        return None  # no valid URL ("//[user@]host/"): a browser follows nothing
    if parts.scheme not in ("http", "https"):
        return None
    path = remove_dot_segments(parts.path or "/")
    return urllib.parse.urlunsplit((parts.scheme, parts.netloc.lower(), path, parts.query, "")) + (
        "#" + parts.fragment if "#" in url else "")


def split_fragment(url):
    at = url.find("#")
    return (url, None) if at < 0 else (url[:at], url[at + 1:])


# Both sides are compared in one form: the URL percent-decoded as UTF-8 (bad bytes as U+FFFD), host in
# lower case, without fragment and without one trailing "?" (the program drops it, nginx ignores it).
# So "a%20b.html", "a b.html" and the program's canonical escapes of either meet; two texts that differ
# only in their escapes are one finding here even where the program keeps two records.
def key(url):
    url, _ = split_fragment(url)
    parts = urllib.parse.urlsplit(url)
    url = urllib.parse.urlunsplit((parts.scheme.lower(), parts.netloc.lower(), parts.path or "/", parts.query, ""))
    if url.endswith("?"):
        url = url[:-1]
    return urllib.parse.unquote(url, errors="replace")


def decode_fragment(fragment):
    return urllib.parse.unquote(fragment, errors="replace")


# The fragment as a browser's URL parser stores it: C0 controls, space, '"', '<', '>', '`' and
# everything beyond ASCII percent-encoded, the rest as written.
def encode_fragment(fragment):
    return "".join(c if (" " < c < "\x7f" and c not in '"<>`') else
                   "".join("%%%02X" % b for b in c.encode("utf-8", "surrogatepass")) for c in fragment)


# --- The server --------------------------------------------------------------------------------------


def read_mime_types(path="/etc/nginx/mime.types"):
    types = {}
    try:
        text = open(path, encoding="utf-8", errors="replace").read()
    except OSError:
        return {"html": "text/html", "htm": "text/html", "css": "text/css"}
    body = text[text.find("{") + 1:text.rfind("}")]
    body = re.sub(r"#[^\n]*", "", body)
    for statement in body.split(";"):
        words = statement.split()
        for ext in words[1:]:
            types[ext.lower()] = words[0]
    return types


class Server:
    """nginx with `root ROOT; index index.html;` and nothing else: merges slashes, decodes
    escapes, removes dot segments, ignores the query."""

    def __init__(self, root, base):
        self.root = os.path.realpath(root)
        self.base = base
        self.types = read_mime_types()

    def content_type(self, path):
        ext = os.path.basename(path).rpartition(".")
        return self.types.get(ext[2].lower(), "application/octet-stream") if ext[1] else "application/octet-stream"

    def answer(self, url):
        """(status, file, location) for an internal URL without fragment."""
        parts = urllib.parse.urlsplit(url)
        raw = urllib.parse.unquote_to_bytes(parts.path or "/")
        if b"\x00" in raw:
            return 400, None, None
        segments = []
        for seg in raw.split(b"/")[1:]:
            if seg in (b"", b"."):
                continue
            if seg == b"..":
                if not segments:
                    return 400, None, None
                segments.pop()
            else:
                segments.append(seg)
        slash = raw.endswith(b"/") or raw.endswith(b"/.") or raw.endswith(b"/..")
        fs = os.path.join(os.fsencode(self.root), *segments) if segments else os.fsencode(self.root)
        if slash or not segments:
            if os.path.isdir(fs):
                index = os.path.join(fs, b"index.html")
                return (200, os.fsdecode(index), None) if os.path.isfile(index) else (403, None, None)
            return 404, None, None
        if os.path.isfile(fs):
            return 200, os.fsdecode(fs), None
        if os.path.isdir(fs):
            location = urllib.parse.urlunsplit((parts.scheme, parts.netloc, parts.path + "/", parts.query, ""))
            return 301, None, location
        return 404, None, None


# --- What a page holds ----------------------------------------------------------------------------------

# The tags and attributes that the program's link scans read (engine/HtmlLinkExtractor.cpp), read as a
# browser reads them: "<a" there also matches <area>; <embed> loads its src, not data.
LINK_ATTRIBUTES = {
    "a": "href", "area": "href", "link": "href", "script": "src", "img": "src", "iframe": "src",
    "embed": "src", "object": "data", "source": "src",
}
# url() outside comments; a quoted target may hold ")" and spaces, an unquoted one ends at white space.
_CSS_COMMENT = re.compile(r"/\*.*?\*/", re.S)
_CSS_URL = re.compile(r"""url\(\s*(?:"([^"]*)"|'([^']*)'|([^\s"'()]*))\s*\)""", re.I)


def css_urls(text):
    urls = (next(g for g in m.groups() if g is not None) for m in _CSS_URL.finditer(_CSS_COMMENT.sub("", text)))
    return [u for u in urls if u.strip()]  # url() of nothing loads nothing


def _charset_of_content(content):
    # The algorithm for extracting a character encoding from a meta element.
    m = re.search(r"charset\s*=\s*(\"[^\"]*\"?|'[^']*'?|[^\s;\"']+)", content, re.I)
    if not m:
        return ""
    return m.group(1).strip("\"'").strip()


class PageParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.base = None
        self.links = []  # attribute values, in document order
        self.ids = set()
        self.names = set()  # name attributes of <a> elements, the only ones a fragment finds
        self.other_names = set()  # name attributes of other elements (no fragment target)
        self.title = None  # text of the first HTML <title>
        self.in_title = False
        self.in_style = False
        self.foreign = 0  # depth in <svg> or <math>, whose <title> is no page title
        self.descriptions = []
        self.charsets = []

    def handle_starttag(self, tag, attrs):
        first = {}
        for name, value in attrs:
            first.setdefault(name, value if value is not None else "")
        if "id" in first and first["id"]:
            self.ids.add(first["id"])
        if "name" in first and first["name"]:
            (self.names if tag == "a" else self.other_names).add(first["name"])
        attr = LINK_ATTRIBUTES.get(tag)
        if attr and attr in first:
            self.links.append(first[attr])
        if "style" in first:
            self.links.extend(css_urls(first["style"]))
        if tag == "base" and self.base is None and "href" in first:
            self.base = first["href"]
        elif tag in ("svg", "math"):
            self.foreign += 1
        elif tag == "title" and self.title is None and not self.foreign:
            self.in_title = True
            self.title = ""
        elif tag == "style":
            self.in_style = True
        elif tag == "meta":
            if first.get("name", "").strip().lower() == "description":
                self.descriptions.append(first.get("content", "").strip())
            if first.get("charset", "").strip():
                self.charsets.append(first["charset"].strip())
            elif first.get("http-equiv", "").strip().lower() == "content-type":
                charset = _charset_of_content(first.get("content", ""))
                if charset:
                    self.charsets.append(charset)

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag in ("svg", "math"):
            self.foreign -= 1
        elif tag == "title":
            self.in_title = False

    def handle_endtag(self, tag):
        if tag in ("svg", "math") and self.foreign:
            self.foreign -= 1
        elif tag == "title":
            self.in_title = False
        elif tag == "style":
            self.in_style = False

    def handle_data(self, data):
        if self.in_title:
            self.title += data
        elif self.in_style:
            self.links.extend(css_urls(data))  # a <style> element's url() references


def decode_page(data):
    """The page's text as a browser decodes it without a charset from the server: BOM, then the
    charset of a meta element, then UTF-8 if valid, else windows-1252."""
    for bom, enc in ((codecs.BOM_UTF8, "utf-8"), (codecs.BOM_UTF16_LE, "utf-16-le"), (codecs.BOM_UTF16_BE, "utf-16-be")):
        if data.startswith(bom):
            return data[len(bom):].decode(enc, errors="replace"), True
    head = data[:4096].decode("latin-1")
    m = re.search(r"<meta[^>]*?charset\s*=\s*[\"']?\s*([A-Za-z0-9_.:\-]+)", head, re.I)
    if m:
        try:
            enc = codecs.lookup(m.group(1)).name
            if enc in ("utf-16-le", "utf-16-be", "utf-16"):
                enc = "utf-8"  # a meta element cannot declare UTF-16
            return data.decode(enc, errors="replace"), False
        except LookupError:
            pass
    try:
        return data.decode("utf-8"), False
    except UnicodeDecodeError:
        return data.decode("cp1252", errors="replace"), False


class Page:
    def __init__(self, path, is_html):
        with open(path, "rb") as f:
            data = f.read()
        self.md5 = hashlib.md5(data).hexdigest()
        self.links = []
        self.base = None
        self.ids = self.names = self.other_names = set()
        self.has_title = self.has_description = self.has_charset = False
        if is_html:
            text, bom = decode_page(data)
            p = PageParser()
            p.feed(text)
            p.close()
            self.links, self.base = p.links, p.base
            self.ids, self.names, self.other_names = p.ids, p.names, p.other_names
            self.has_title = bool(p.title and p.title.strip(" \t\n\f\r"))
            self.has_description = any(p.descriptions)
            self.has_charset = bom or bool(p.charsets)
        else:
            self.links = css_urls(data.decode("utf-8", errors="replace"))

    def match(self, fragment):
        """How a fragment (as written after "#", resolved) leads somewhere on this page: the fragment
        as the URL holds it, then percent-decoded as UTF-8, each as an id or a name ("name" where only
        an element other than <a> has that name, which browsers do not scroll to); "top" when only the
        HTML rule that "#top" is the top of the page finds it; None for a missing anchor."""
        if fragment == "":
            return "id"
        candidates = (encode_fragment(fragment), decode_fragment(fragment))
        if any(c in self.ids or c in self.names for c in candidates):
            return "id"
        if any(c in self.other_names for c in candidates):
            return "name"
        return "top" if decode_fragment(fragment).lower() == "top" else None


# --- The crawl --------------------------------------------------------------------------------------------


class Oracle:
    def __init__(self, root, base, start):
        self.server = Server(root, base)
        self.base = base
        self.pages = {}  # file -> Page
        self.records = {}  # key -> (status, file, content type, location)
        self.referrers = collections.defaultdict(set)  # key -> keys of linking pages
        self.anchors = []  # (target url, fragment, referrer url) of links with a fragment
        self.url_of = {}  # key -> url as first met
        self.start = resolve(base, start)

    def internal(self, url):
        return key(url).startswith(key(self.base))

    def page(self, file, content_type):
        if file not in self.pages:
            self.pages[file] = Page(file, "text/html" in content_type)
        return self.pages[file]

    def crawl(self):
        queue = collections.deque([self.start])
        self.url_of[key(self.start)] = self.start
        while queue:
            url = queue.popleft()
            k = key(url)
            status, file, location = self.server.answer(url)
            ctype = self.server.content_type(file) if file else ""
            self.records[k] = (status, file, ctype, location)
            targets = []
            if status == 301:
                targets = [location]
            elif status == 200 and ("text/html" in ctype or "text/css" in ctype):
                page = self.page(file, ctype)
                base = url
                if page.base is not None:
                    base = resolve(url, page.base) or url
                    base = split_fragment(base)[0]
                for value in page.links:
                    target = resolve(url if "text/css" in ctype else base, value)
                    if target is not None:
                        targets.append(target)
            for target in targets:
                if not self.internal(target):
                    continue
                t, fragment = split_fragment(target)
                tk = key(t)
                self.referrers[tk].add(k)
                if fragment:
                    self.anchors.append((t, fragment, url))
                if tk not in self.url_of:
                    self.url_of[tk] = t
                    queue.append(t)

    def final(self, k, hops=10):
        """The key a chain of redirects from key `k` ends at."""
        while hops and k in self.records and self.records[k][0] == 301:
            k = key(self.records[k][3])
            hops -= 1
        return k

    def answer_of(self, k, url=None):
        """The answer for key `k`; a URL the crawl never met (`url` as the program wrote it) is asked now."""
        if k not in self.records:
            status, file, location = self.server.answer(url or self.url_of.get(k) or k)
            self.records[k] = (status, file, self.server.content_type(file) if file else "", location)
        return self.records[k]

    def html_page(self, k):
        status, file, ctype, _ = self.answer_of(self.final(k))
        if status == 200 and "text/html" in ctype:
            return self.page(file, ctype)
        return None

    # Findings, each kind a dict: finding key -> shown details.
    def findings(self):
        out = {kind: {} for kind in KINDS}
        by_status = {404: "broken", 403: "client-error", 301: "redirect"}
        for k, (status, _, _, location) in self.records.items():
            if k in self.referrers and status in by_status:
                out[by_status[status]][k] = sorted(self.referrers[k])
        self.loose = collections.Counter()  # findings kept out by the "name" and "top" rules
        for target, fragment, referrer in self.anchors:
            page = self.html_page(key(target))
            if page is None:
                continue  # a page that does not exist lacks nothing
            how = page.match(fragment)
            if how in ("name", "top"):
                self.loose[how] += 1
            if how is None:
                out["missing-anchor"][(self.final(key(target)), decode_fragment(fragment), key(referrer))] = []
        for k, (status, file, ctype, _) in self.records.items():
            if status == 200 and "text/html" in ctype:
                page = self.page(file, ctype)
                for kind, present in (("missing-title", page.has_title),
                                      ("missing-description", page.has_description),
                                      ("missing-charset", page.has_charset)):
                    if not present:
                        out[kind].setdefault(page.md5, [k])
        return out

    def md5_of(self, k, url):
        status, file, ctype, _ = self.answer_of(k, url)
        return self.page(file, ctype).md5 if file else None


KINDS = ["broken", "missing-anchor", "client-error", "redirect", "missing-title", "missing-description",
         "missing-charset"]
PAGE_KINDS = {"missing-title", "missing-description", "missing-charset"}


def program_findings(path, oracle):
    """The program's internal findings of the kinds compared, keyed as the oracle keys its own."""
    doc = json.load(open(path, encoding="utf-8"))
    if doc.get("settings", {}).get("checkExternal"):
        print("warning: the crawl checked external links", file=sys.stderr)
    out = {kind: {} for kind in KINDS}
    for f in doc["findings"]:
        kind = f["kind"]
        if kind not in out or f.get("external"):
            continue
        k = key(f["uri"])
        refs = sorted(key(r["uri"]) for r in f.get("referrers", []))
        if kind == "missing-anchor":
            fragment = f.get("detail", "")
            fragment = fragment[1:] if fragment.startswith("#") else fragment
            out[kind][(oracle.final(k), decode_fragment(fragment), refs[0] if refs else "")] = []
        elif kind in PAGE_KINDS:
            # Pages with one body are listed once, by whichever URI the crawl met first.
            md5 = oracle.md5_of(k, f["uri"]) or ("?" + k)
            out[kind].setdefault(md5, [k])
        else:
            out[kind][k] = refs
    return out


def show(kind, item, details):
    if kind == "missing-anchor":
        target, fragment, referrer = item
        return f"{target} #{fragment}  (linked from {referrer})"
    if kind in PAGE_KINDS:
        return f"{details[0]}" if details else item
    more = f" (+{len(details) - 3})" if len(details) > 3 else ""
    return f"{item}  (linked from {', '.join(details[:3])}{more})"


def compare(name, truth, found, verbose, limit):
    rows = []
    for kind in KINDS:
        t, f = truth[kind], found[kind]
        real = set(t) & set(f)
        false = sorted(set(f) - set(t), key=str)
        missed = sorted(set(t) - set(f), key=str)
        if not (t or f):
            continue
        rows.append((kind, len(t), len(f), len(real), len(false), len(missed)))
        if kind not in PAGE_KINDS and kind != "missing-anchor":
            differ = sorted(i for i in real if t[i] != f[i])
            if differ:
                print(f"  {name} {kind}: {len(differ)} true findings with other referrers than a browser's")
            for item in differ[:limit] if verbose else []:
                print(f"  {name} {kind} referrers: {item}: program {f[item][:5]}, browser {t[item][:5]}")
        if verbose:
            for label, items, src in (("false", false, f), ("missed", missed, t)):
                for item in items[:limit]:
                    print(f"  {name} {kind} {label}: {show(kind, item, src[item])}")
                if len(items) > limit:
                    print(f"  {name} {kind} {label}: ... {len(items) - limit} more")
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", required=True)
    ap.add_argument("--base", required=True, help="the URL nginx serves ROOT at, ending in /")
    ap.add_argument("--start", default="", help="start page below BASE (default: BASE itself)")
    ap.add_argument("--findings", help="the program's JSON findings")
    ap.add_argument("--name", default="site")
    ap.add_argument("--dump", help="write the oracle's findings as JSON")
    ap.add_argument("-v", "--verbose", action="store_true")
    ap.add_argument("--limit", type=int, default=40, help="individual findings shown per kind and side")
    ap.add_argument("--table", help="append the counts as tab-separated lines to this file")
    a = ap.parse_args()

    oracle = Oracle(a.root, a.base, a.start)
    oracle.crawl()
    truth = oracle.findings()
    html_pages = sum(1 for s, _, c, _ in oracle.records.values() if s == 200 and "text/html" in c)
    print(f"{a.name}: oracle reached {len(oracle.records)} URLs, {html_pages} HTML pages, "
          f"{len(oracle.anchors)} links with a fragment")
    if oracle.loose["name"]:
        print(f"{a.name}: note: {oracle.loose['name']} links with a fragment find only the name of an element "
              "other than <a> (counted as found)")
    if oracle.loose["top"]:
        print(f"{a.name}: note: {oracle.loose['top']} links with the fragment top find no such anchor "
              "(counted as found: browsers scroll to the top)")
    if a.dump:
        with open(a.dump, "w", encoding="utf-8") as f:
            json.dump({kind: [list(i) if isinstance(i, tuple) else i for i in sorted(v, key=str)]
                       for kind, v in truth.items()}, f, indent=1, ensure_ascii=False)
    if not a.findings:
        for kind in KINDS:
            print(f"  {kind:20} {len(truth[kind]):>7}")
        return 0
    found = program_findings(a.findings, oracle)
    rows = compare(a.name, truth, found, a.verbose, a.limit)
    print(f"  {'kind':20} {'real':>7} {'listed':>7} {'true':>7} {'false':>7} {'missed':>7}")
    for kind, real, listed, true, false, missed in rows:
        print(f"  {kind:20} {real:>7} {listed:>7} {true:>7} {false:>7} {missed:>7}")
    if a.table:
        with open(a.table, "a", encoding="utf-8") as f:
            for row in rows:
                f.write("\t".join([a.name] + [str(x) for x in row]) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
