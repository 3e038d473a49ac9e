#!/usr/bin/env bash
# Lints every QML file of src/qml with Qt's qmllint against a built tree (its QML module folder
# and resources): bash scripts/qmllint.sh BUILD_DIR. Exits non-zero when a finding of a failing
# kind is left; the noisy kinds are information only (listed with OMBRIX_QMLLINT_INFO=1).
#
# Failing: imports that do not resolve, unknown properties and types, bad aliases, signal
# handlers and required properties, deprecated or `with` uses, inheritance cycles, unqualified
# names and syntax errors. Information only: ids on deferred properties, unused imports,
# multi-line strings and repeated attached objects; the compiler and controls-sanity kinds are
# off. Findings where Qt 6.4's qmllint cannot see what the engine sees (the blind spots below)
# are information too, so a failure is always worth reading.
set -euo pipefail
build="${1:?usage: qmllint.sh BUILD_DIR}"
build="$(cd "$build" && pwd)"
cd "$(dirname "$0")/.."
source_dir="$PWD/src/qml"
qmllint=/usr/lib/qt6/bin/qmllint
[ -x "$qmllint" ] || { echo "qmllint.sh: $qmllint missing (qt6-declarative-dev-tools)" >&2; exit 2; }
[ -f "$build/qml/Ombrix/qmldir" ] || { echo "qmllint.sh: build $build first" >&2; exit 2; }
qt_qml="$(/usr/lib/qt6/bin/qtpaths6 --query QT_INSTALL_QML 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/qml)"

args=(--bare -I "$build/qml" -I "$qt_qml")
for qrc in "$build"/src/qml/.rcc/*.qrc; do args+=(--resource "$qrc"); done
for kind in import property type alias signal required deprecated with inheritance-cycle \
            unqualified; do
  args+=("--$kind" warning)
done
for kind in deferred-property-id unused-imports multiline-strings multiple-attached-objects; do
  args+=("--$kind" info)
done
args+=(--compiler disable --controls-sanity disable)

mapfile -t files < <(find "$source_dir" -name '*.qml' | sort)
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
# The exit status is judged below, once the blind spots are set apart.
(cd "$source_dir" && "$qmllint" "${args[@]}" --json "$report" "${files[@]}" >/dev/null 2>&1) || true

python3 - "$report" "$source_dir" <<'PY'
import json, os, re, sys

report, root = sys.argv[1], sys.argv[2]
declared_re = re.compile(r"\bid\s*:\s*(\w+)|\bproperty\s+[\w<>.]+\s+(\w+)")
# Qt 6.4's qmllint blind spots. Members looked up on a property typed only as a base class, or on
# a JavaScript array or map; Qt.callLater and function-valued properties, which it cannot call; the
# types of the other libraries' metatypes, which it does not load; StackView's two names.
blind_spots = re.compile("|".join([
    r'not found on type "(QObject|QQuickItem|QVariantList|QVariantMap|QVariant|QJSValue)"',
    r"is a (QJSValue|variant) property\. It may or may not be a method",
    r"Type is a list\. You cannot access",
    r"^No type found for property",
    r'^Type "\w+" of property "\w+" not found',
    r"Cannot assign binding of type QQuickStackView to StackView",
]))
show_info = os.environ.get("OMBRIX_QMLLINT_INFO") == "1"
failures = infos = 0
for entry in json.load(open(report))["files"]:
    name = entry["filename"]
    try:
        text = open(name, encoding="utf-8").read()
    except OSError:
        text = ""
    lines = text.split("\n")
    declared = {a or b for a, b in declared_re.findall(text)}
    shown = name[len(root) + 1:] if name.startswith(root + "/") else name
    if not entry.get("success", True) and not entry["warnings"]:
        print(f"FAIL {shown}: qmllint could not read the file")
        failures += 1
    for w in entry["warnings"]:
        failing = w["type"] in ("warning", "critical")
        if failing and blind_spots.search(w["message"]):
            failing = False
        message = w["message"]
        if message == "Unqualified access" and 0 < w.get("line", 0) <= len(lines):
            start = w.get("column", 1) - 1
            word = lines[w["line"] - 1][start:start + w.get("length", 0)]
            message += f": {word}"
            if word in declared:
                failing = False
        where = f'{shown}:{w.get("line", 0)}:{w.get("column", 0)}'
        if failing or show_info:
            print(f'{"FAIL" if failing else "info"} {where}: {message}')
        failures += failing
        infos += not failing
print(f"qmllint: {failures} failing finding(s), {infos} for information"
      + ("" if show_info else " (OMBRIX_QMLLINT_INFO=1 lists them)"))
sys.exit(1 if failures else 0)
PY
