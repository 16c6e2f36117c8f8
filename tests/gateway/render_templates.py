#!/usr/bin/env python3
"""Renders Home Assistant value templates the way its MQTT entities do.

Reads a JSON list of {"template": ..., "payload": ...} from the file named
as the first argument and writes a JSON list of results to stdout: the
rendered text, or {"error": ...} when Home Assistant would refuse it.

Home Assistant renders with Jinja2, passes the payload as `value` and, when
it parses as JSON, as `value_json`, and replaces Jinja2's `float` and `int`
filters with forgiving ones that return the given default instead of 0 (and
fail without one). Those two filters are rebuilt here from its documented
behaviour; nothing else of Home Assistant is needed.
"""

import json
import sys

import jinja2
import jinja2.filters

_NO_DEFAULT = object()


def forgiving_float(value, default=_NO_DEFAULT):
    try:
        return float(value)
    except (ValueError, TypeError):
        if default is _NO_DEFAULT:
            raise ValueError(f"float got invalid input '{value}' and no default")
        return default


def forgiving_int(value, default=_NO_DEFAULT, base=10):
    result = jinja2.filters.do_int(value, default=default, base=base)
    if result is _NO_DEFAULT:
        raise ValueError(f"int got invalid input '{value}' and no default")
    return result


def render(environment, template, payload):
    variables = {"value": payload}
    try:
        variables["value_json"] = json.loads(payload)
    except ValueError:
        pass
    try:
        return environment.from_string(template).render(variables)
    except Exception as error:  # what Home Assistant logs and drops
        return {"error": f"{type(error).__name__}: {error}"}


def main():
    environment = jinja2.Environment(undefined=jinja2.StrictUndefined)
    environment.filters["float"] = forgiving_float
    environment.filters["int"] = forgiving_int
    environment.filters["to_json"] = lambda value: json.dumps(value, ensure_ascii=False)
    with open(sys.argv[1], encoding="utf-8") as cases:
        requests = json.load(cases)
    json.dump([render(environment, r["template"], r["payload"]) for r in requests], sys.stdout,
              ensure_ascii=False)


if __name__ == "__main__":
    main()
