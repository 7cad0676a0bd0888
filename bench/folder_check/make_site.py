#!/usr/bin/env python3
"""Writes a static documentation-like site of PAGES linked HTML pages into FOLDER, the same tree for the
same arguments: sections of chapters of pages, each page 6-40 KB with a head (title, description, a
style sheet, a script), navigation, headings and paragraphs with ids, 20-60 links to other pages (relative,
root-relative, to folders, with fragments), images and a few external links. About one link in 200 names
a page that does not exist and one in 150 an anchor its page lacks; the style sheets point at images and
one font that is missing.

usage: make_site.py FOLDER [PAGES]    (PAGES defaults to 20000)
"""
import os
import random
import sys

WORDS = ("the of and to in is for that with as on by this be are from or an at which it can each page "
         "value function returns object module option file link table list index type data class method "
         "argument default name error string number server client request response folder build check").split()


def sentence(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n)).capitalize() + "."


class Site:
    def __init__(self, folder, pages, seed=20231214):
        self.folder = folder
        self.rng = random.Random(seed)
        self.sections = max(1, pages // 2000)
        self.chapters = 20
        # Page i lives in section s, chapter c; its path is /sS/cC/page-I.html, every chapter folder has index.html.
        self.paths = []
        for i in range(pages):
            s, c = i % self.sections, (i // self.sections) % self.chapters
            folder_path = f"s{s}/c{c}/"
            name = "index.html" if i < self.sections * self.chapters else f"page-{i}.html"
            self.paths.append(folder_path + name)
        self.paths[0] = "index.html"
        self.ids = [self.anchor_names(i) for i in range(pages)]

    def anchor_names(self, i):
        return [f"sec-{i}-{k}" for k in range(3 + i % 6)]

    def link_to(self, source, target):
        """A link from page `source` to page `target`, written the way real generators mix them."""
        rng = self.rng
        path = self.paths[target]
        kind = rng.random()
        if kind < 0.3:
            href = "/" + path
        elif kind < 0.4 and path.endswith("index.html"):
            href = "/" + path[: -len("index.html")]
        else:
            href = os.path.relpath(path, os.path.dirname(self.paths[source]) or ".")
        roll = rng.random()
        if roll < 1 / 150:
            href += "#gone-" + str(target)
        elif roll < 0.35:
            href += "#" + rng.choice(self.ids[target])
        return href

    def page(self, i):
        rng = self.rng
        depth = self.paths[i].count("/")
        up = "../" * depth
        links = []
        for _ in range(rng.randint(20, 60)):
            if rng.random() < 1 / 200:
                links.append(f"{up}s{rng.randrange(self.sections)}/missing-{rng.randrange(10**6)}.html")
            else:
                target = rng.randrange(len(self.paths)) if rng.random() < 0.5 else min(len(self.paths) - 1, i + rng.randint(1, 40))
                links.append(self.link_to(i, target))
        nxt = self.link_to(i, (i + 1) % len(self.paths))
        body = []
        for k, anchor in enumerate(self.ids[i]):
            body.append(f'<h2 id="{anchor}">{sentence(rng, 5)}<a class="headerlink" href="#{anchor}">¶</a></h2>')
            for _ in range(rng.randint(2, 6)):
                words = sentence(rng, rng.randint(40, 140)).split(" ")
                for _ in range(min(len(links), rng.randint(1, 4))):
                    href = links.pop()
                    pos = rng.randrange(len(words))
                    words[pos] = f'<a class="reference internal" href="{href}">{words[pos]}</a>'
                body.append("<p>" + " ".join(words) + "</p>")
            if k % 2 == 0:
                body.append(f'<pre class="literal-block"><code>{sentence(rng, 30)}\n{sentence(rng, 20)}</code></pre>')
            if k == 1:
                body.append(f'<p><img src="{up}_images/figure-{i % 400}.png" alt="figure" width="400" height="300"></p>')
        rest = "".join(f'<li><a href="{href}">{rng.choice(WORDS)}</a></li>' for href in links)
        external = f'<a href="https://example.org/docs/{i % 97}.html">upstream</a>'
        return f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Page {i}: {sentence(rng, 4)[:-1]}</title>
<meta name="description" content="{sentence(rng, 16)}">
<link rel="stylesheet" href="{up}_static/site.css">
<link rel="icon" href="{up}_static/favicon.png">
<script src="{up}_static/site.js"></script>
</head>
<body>
<div class="related"><a href="{up}index.html">Home</a> | <a href="{nxt}">next</a> | {external}</div>
<div class="body" role="main">
<h1 id="top">{sentence(rng, 6)}</h1>
{chr(10).join(body)}
<ul class="see-also">{rest}</ul>
</div>
<div class="footer"><a href="#top">Back to top</a> <img src="{up}_static/logo.svg" alt=""></div>
</body>
</html>
"""

    def write(self):
        for i, path in enumerate(self.paths):
            self.put(path, self.page(i))
        self.put("_static/site.css", "body{font:16px/1.5 serif;background:url(bg.png)}\n"
                 ".footer{background:url('../_images/footer.png') no-repeat}\n"
                 "@font-face{font-family:Body;src:url(fonts/body.woff2) format('woff2')}\n" + "p{margin:0 0 1em}\n" * 200)
        self.put("_static/site.js", "document.documentElement.className='js';\n" * 100)
        self.put("_static/logo.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>\n')
        for name, size in (("bg.png", 2048), ("favicon.png", 1024), ("../_images/footer.png", 3000)):
            self.put_bytes(os.path.normpath("_static/" + name), size)
        for k in range(400):
            self.put_bytes(f"_images/figure-{k}.png", 5000 + 97 * k)

    def put(self, path, text):
        self.put_bytes(path, text.encode("utf-8"))

    def put_bytes(self, path, content):
        full = os.path.join(self.folder, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if isinstance(content, int):
            content = self.rng.randbytes(content)
        with open(full, "wb") as file:
            file.write(content)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    Site(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 20000).write()


if __name__ == "__main__":
    main()
