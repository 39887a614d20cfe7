#!/usr/bin/env python3
"""Writes the sample route CSVs (1.csv, 2.csv) beside this script.

Fictional routes. Twelve numbered tickets are spread over the stops; the fare
for ticket k at stop r runs from the stop where ticket k is issued to stop r,
170 yen and about 30 yen a kilometre, rounded up to 10 yen. Tickets issued at
this stop or later show 0. Fare column 20 picks a step sound: 1 an ordinary
stop, 2 a main stop, 3 the terminus.
"""
import math
import pathlib

ROUTES = {
    1: {
        "stops": [
            "みなと中央駅", "本町一丁目", "本町三丁目", "市役所前", "県庁前", "中央図書館",
            "桜橋", "桜橋東", "文化会館前", "大通り", "緑ヶ丘", "緑ヶ丘小学校前",
            "市立総合病院前", "南町", "港", "港湾合同庁舎前", "新港ふれあい公園入口", "白浜",
            "白浜二丁目", "北浜団地", "北浜団地中央", "みなと工業団地第二工区前", "青葉台",
            "青葉台一丁目", "青葉台センター", "東高校前", "若葉町", "みなと大学附属病院正門前",
            "みなと大学", "ニュータウン中央",
        ],
        "main": {"みなと中央駅", "市役所前", "市立総合病院前", "港", "みなと大学"},
        "marker": None,
    },
    2: {
        "stops": [
            "みなと中央駅北口", "北口一丁目", "川端町", "天神前", "天神通り", "松ヶ枝",
            "松ヶ枝公民館前", "山手", "山手住宅", "峠", "峠の茶屋", "上野原", "上野原農協前",
            "県立みなと自然公園入口", "下野原", "中野原", "西原小学校", "西原", "西原温泉",
            "西原温泉旅館街", "湯の花", "湯の花口", "奥みなと温泉郷観光案内所前", "滝見橋",
            "滝見", "奥みなとダム",
        ],
        "main": {"みなと中央駅北口", "峠", "西原温泉"},
        # (stop, ticket): ticket 3 is not valid to the alighting-only stop 19.
        "marker": (19, 3),
    },
}

SOUND_COLUMN = 20


def fare(km):
    return 170 + int(math.ceil(max(0.0, km - 1.5) * 30 / 10.0)) * 10


def write_route(number, route):
    stops = route["stops"]
    n = len(stops)
    # Distances: spacing varies from 0.4 to 1.3 km, repeatably.
    km = [0.0]
    for i in range(1, n):
        km.append(km[-1] + 0.4 + ((i * 37) % 10) / 10.0)
    ticket = [1 + (i * 12) // n for i in range(n)]  # ticket issued at stop i (0-based)
    first_stop = {}
    for i, t in enumerate(ticket):
        first_stop.setdefault(t, i)
    lines = ["停留所名,整理券番号," + ",".join(f"運賃{k}" for k in range(1, SOUND_COLUMN + 1))]
    for r, name in enumerate(stops):
        values = []
        for k in range(1, 13):
            b = first_stop[k]
            values.append(fare(km[r] - km[b]) if b < r else 0)
        if route["marker"] and route["marker"][0] == r + 1:
            values[route["marker"][1] - 1] = -1
        values += [0] * (SOUND_COLUMN - 1 - len(values))
        values.append(3 if r == n - 1 else 2 if name in route["main"] else 1)
        lines.append(",".join([name, str(ticket[r])] + [str(v) for v in values]))
    path = pathlib.Path(__file__).with_name(f"{number}.csv")
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


for number, route in ROUTES.items():
    write_route(number, route)
