#!/usr/bin/env python3
"""Takes answers that the word lists now refuse off a committed catalogue, changing as few levels as
possible, so a player's stored progress (levels are stored by position) keeps its meaning.

  patch_answers.py LEVELS_JSON FRESH_LEVELS_JSON REFUSED_WORD...

A refused answer that is not the level's full-length word becomes a bonus word of its level. A level
whose full-length word is refused is replaced by the level at the same position of FRESH_LEVELS_JSON
(the generator's output with the current lists), which must have as many letters. The file keeps its
layout (one level per line) and its header's answer count follows. Run `levelgen --check` after it.
"""
import json
import sys


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    path, fresh_path, refused = sys.argv[1], sys.argv[2], {w.upper() for w in sys.argv[3:]}
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    fresh = json.load(open(fresh_path, encoding="utf-8"))["levels"]
    start = lines.index('"levels": [') + 1
    changed_answers, replaced, moved = 0, [], []
    total_delta = 0
    for n in range(start, len(lines)):
        line = lines[n]
        if not line.startswith("{"):
            continue
        comma = line.endswith(",")
        level = json.loads(line.rstrip(","))
        bad = [a for a in level["answers"] if a in refused]
        if not bad:
            continue
        index = n - start
        if any(len(a) == len(level["letters"]) for a in bad):
            new = dict(fresh[index])
            if len(new["letters"]) != len(level["letters"]):
                sys.exit(f"level {index + 1}: the fresh level has {len(new['letters'])} letters, not "
                         f"{len(level['letters'])}")
            new["id"] = level["id"]
            changed_answers += len(level["answers"])
            total_delta += len(new["answers"]) - len(level["answers"])
            replaced.append(f"{level['id']} {level['letters']} -> {new['letters']}")
            level = new
        else:
            level["answers"] = [a for a in level["answers"] if a not in refused]
            level["validWords"] = sorted(level["validWords"] + bad, key=lambda w: (len(w), w))
            changed_answers += len(bad)
            total_delta -= len(bad)
            moved.append(f"{level['id']} {level['letters']}: {' '.join(bad)}")
        lines[n] = json.dumps(level, separators=(",", ":")) + ("," if comma else "")
    for n, line in enumerate(lines[:start]):
        if line.startswith('"all_words_amount":'):
            count = int(line.split(":")[1].strip().rstrip(",")) + total_delta
            lines[n] = f'"all_words_amount": {count},'
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print(f"patch_answers: {changed_answers} answers changed; moved to bonus words: {len(moved)} levels; "
          f"replaced: {len(replaced)} levels")
    for m in moved:
        print("  moved", m)
    for r in replaced:
        print("  replaced", r)


if __name__ == "__main__":
    main()
