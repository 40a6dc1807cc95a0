#!/usr/bin/env python3
"""Validates one plugin-host --json document (a file) against the schema."""
import json
import sys

try:
    import jsonschema
except ImportError:
    sys.exit("python3-jsonschema is missing: run 'make deps' (Debian package python3-jsonschema)")

schema_file, document_file = sys.argv[1], sys.argv[2]
with open(schema_file, encoding="utf-8") as f:
    schema = json.load(f)
with open(document_file, encoding="utf-8") as f:
    text = f.read()
try:
    document = json.loads(text)
except json.JSONDecodeError as e:
    sys.exit(f"standard output is not one JSON document ({e}):\n{text}")
validator = jsonschema.Draft202012Validator(schema)
errors = sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path))
for e in errors:
    print(f"{'/'.join(map(str, e.absolute_path)) or '(document)'}: {e.message}", file=sys.stderr)
sys.exit(1 if errors else 0)
