#!/usr/bin/env bash
# Draws docs/architecture.svg from its text source, docs/architecture.dot, with
# Graphviz (Debian's graphviz package). The test command checks that the
# committed picture is what this makes.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dot -Tsvg "$ROOT/docs/architecture.dot" -o "$ROOT/docs/architecture.svg"
