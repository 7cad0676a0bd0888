#!/usr/bin/env python3
"""Checks a fixture folder from disk and the same folder served by nginx over HTTP, and compares every
finding and statistic of the two crawls. The folder crawl is given the server's address as its deployed
address, so both record the same URIs; only what a disk and a server say differently by nature is
set aside: the reason phrase of a 404 ("Not found on disk" against the server's "Not Found") and the
size of the server's own error pages.

usage: folder_matches_http.py CORVANE FOLDER
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

NGINX_CONF = """worker_processes 1;
pid {tmp}/nginx.pid;
error_log {tmp}/error.log;
events {{ worker_connections 64; }}
http {{
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log {tmp}/access.log;
    client_body_temp_path {tmp}/body;
    proxy_temp_path {tmp}/proxy;
    fastcgi_temp_path {tmp}/fastcgi;
    uwsgi_temp_path {tmp}/uwsgi;
    scgi_temp_path {tmp}/scgi;
    server {{ listen 127.0.0.1:{port}; root {root}; index index.html; }}
}}
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for(port):
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.05)
    sys.exit(f"nginx did not listen on port {port}")


def crawl(corvane, start, workspace, output, extra):
    result = subprocess.run(
        [corvane, "crawl", start, "--quiet", "--workspace", workspace, "--output", "json=" + output] + extra,
        capture_output=True, text=True, timeout=120,
        env=dict(os.environ, no_proxy="127.0.0.1", NO_PROXY="127.0.0.1"))
    with open(output, encoding="utf-8") as file:
        return result.returncode, json.load(file)


def comparable(report):
    # A server's 404 and 301 answers carry an error page of its own, which the size totals count.
    statistics = {key: value for key, value in report["statistics"].items()
                  if key not in ("internalCheckedSize", "internalPageSize")}
    findings = report["findings"]
    for finding in findings:
        if finding["status"] == 404 and finding["statusText"] in ("Not found on disk", "Not Found"):
            finding["statusText"] = "(not found)"
    return {"statistics": statistics, "findings": findings}


def main():
    corvane, folder = sys.argv[1], os.path.realpath(sys.argv[2])
    tmp = tempfile.mkdtemp(prefix="corvane-folder-http-")
    port = free_port()
    with open(os.path.join(tmp, "nginx.conf"), "w") as conf:
        conf.write(NGINX_CONF.format(tmp=tmp, port=port, root=folder))
    nginx = shutil.which("nginx") or "/usr/sbin/nginx"
    subprocess.run([nginx, "-c", os.path.join(tmp, "nginx.conf"), "-p", tmp, "-e", os.path.join(tmp, "error.log")],
                   check=True)
    try:
        wait_for(port)
        address = f"http://127.0.0.1:{port}/"
        disk_code, disk = crawl(corvane, folder, os.path.join(tmp, "disk"), os.path.join(tmp, "disk.json"),
                                ["--site-url", address])
        # The folder crawl asks the server for nothing, though its pages carry the server's address.
        with open(os.path.join(tmp, "access.log")) as log:
            asked = sum(1 for _ in log)
        http_code, http = crawl(corvane, address, os.path.join(tmp, "http"), os.path.join(tmp, "http.json"), [])
    finally:
        with open(os.path.join(tmp, "nginx.pid")) as pid:
            os.kill(int(pid.read()), 15)
    failures = []
    if disk_code != http_code:
        failures.append(f"exit codes differ: disk {disk_code}, http {http_code}")
    if not disk["findings"]:
        failures.append("the fixture gave no finding: nothing was compared")
    if comparable(disk) != comparable(http):
        failures.append("findings differ:\n--- disk\n" + json.dumps(comparable(disk), indent=1) +
                        "\n--- http\n" + json.dumps(comparable(http), indent=1))
    if asked:
        failures.append(f"the folder crawl sent {asked} requests to the server")
    shutil.rmtree(tmp, ignore_errors=True)
    if failures:
        sys.exit("\n".join(failures))
    print(f"{len(disk['findings'])} findings and the statistics agree; exit code {disk_code}")


if __name__ == "__main__":
    main()
