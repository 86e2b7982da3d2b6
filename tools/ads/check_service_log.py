#!/usr/bin/env python3
"""Checks a service log (--service-log) of a run against what a phone would allow.

- Never two full-screen ads on screen at once: every ad that goes up (a mediation
  "displayed" notification, a direct "fullScreenContentOpened") is closed ("hidden",
  "fullScreenContentClosed") before the next one goes up.
- With the run's analytics.jsonl: one "ad_impression" event for each revenue notification
  of the mediation network (the direct network's paid events are only logged by the game).

Prints what the run's ads did (formats set up, shows, closes, loads, revenue) and exits 1 with
one line per problem.

    tools/ads/check_service_log.py SERVICE_LOG [ANALYTICS_JSONL]
"""

import json
import re
import sys
from collections import Counter

# "[f195 3.217s] note mediation appOpen.displayed unit=..."
LINE = re.compile(r"^\[f(\d+) [^\]]*\] (call|note) (\S+) (.*)$")
MEDIATION_FULL_SCREEN = ("interstitial", "rewarded", "appOpen")


def opened_or_closed(service, text):
    """('open'|'close', ad) for a line that puts a full-screen ad up or takes it down."""
    if service == "mediation":
        m = re.match(r"(\w+)\.(displayed|hidden) unit=(\S+)", text)
        if m and m.group(1) in MEDIATION_FULL_SCREEN:
            return ("open" if m.group(2) == "displayed" else "close", f"mediation {m.group(1)} {m.group(3)}")
    if service == "direct":
        m = re.match(r"((?:interstitial|appOpen)#\d+) (fullScreenContentOpened|fullScreenContentClosed)$", text)
        if m:
            return ("open" if m.group(2).endswith("Opened") else "close", f"direct {m.group(1)}")
    return None


def check(log_lines, analytics_lines=None):
    """(problems, summary counts) of one run."""
    problems = []
    counts = Counter()
    up = None  # the full-screen ad on screen
    for number, raw in enumerate(log_lines, 1):
        m = LINE.match(raw.rstrip("\n"))
        if not m:
            continue
        frame, kind, service, text = int(m.group(1)), m.group(2), m.group(3), m.group(4)
        if kind == "call" and service == "mediation" and re.match(r"(CreateBanner|CreateMRec|LoadInterstitial|LoadRewardedAd|LoadAppOpenAd) ", text):
            counts["mediation set-up/load " + text.split()[0]] += 1
        if kind == "call" and service == "direct" and re.match(r"(CreateBannerView|LoadInterstitial|LoadAppOpen) ", text):
            counts["direct set-up/load " + text.split()[0]] += 1
        if kind != "note":
            continue
        if service == "mediation" and re.match(r"\w+\.revenuePaid ", text):
            counts["mediation revenue"] += 1
        if service == "mediation" and re.match(r"(banner|mrec)\.loaded ", text):
            counts["mediation " + text.split(".")[0] + " loaded"] += 1
        if service == "direct" and re.match(r"banner#\d+ loaded$", text):
            counts["direct banner loaded"] += 1
        if service == "direct" and re.search(r" paid ", " " + text):
            counts["direct paid"] += 1
        event = opened_or_closed(service, text)
        if not event:
            continue
        what, ad = event
        if what == "open":
            counts["full-screen shown"] += 1
            if ad.startswith("mediation appOpen") or ad.startswith("direct appOpen"):
                counts["app-open shown"] += 1
            if up:
                problems.append(f"line {number} (frame {frame}): {ad} went up while {up} was on screen")
            up = ad
        else:
            counts["full-screen closed"] += 1
            if up != ad:
                problems.append(f"line {number} (frame {frame}): {ad} closed but {up or 'no ad'} was on screen")
            up = None
    if analytics_lines is not None:
        impressions = 0
        for number, raw in enumerate(analytics_lines, 1):
            if not raw.strip():
                continue
            try:
                event = json.loads(raw)
            except json.JSONDecodeError as error:
                problems.append(f"analytics line {number}: not JSON ({error})")
                continue
            if event.get("event") == "ad_impression":
                impressions += 1
        counts["ad_impression events"] = impressions
        if impressions != counts["mediation revenue"]:
            problems.append(f"{counts['mediation revenue']} mediation revenue notification(s) but {impressions} "
                            f"ad_impression event(s)")
    return problems, counts


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8", errors="replace") as f:
        log_lines = f.readlines()
    analytics_lines = None
    if len(argv) == 3:
        with open(argv[2], encoding="utf-8", errors="replace") as f:
            analytics_lines = f.readlines()
    problems, counts = check(log_lines, analytics_lines)
    for name in sorted(counts):
        print(f"{name}: {counts[name]}")
    for problem in problems:
        print("problem: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
