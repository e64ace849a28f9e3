#!/usr/bin/python3
"""Fills the velkar-cli man page and bash completion from the program's own --help, so both name
every command the program has, with its usage, as it prints them.

usage: generate_cli_docs.py VELKAR_CLI MAN_TEMPLATE MAN_OUT BASH_TEMPLATE BASH_OUT
"""
import re
import subprocess
import sys


def help_text(cli, *args):
    result = subprocess.run([cli, *args, "--help"], capture_output=True, text=True, check=False)
    return result.returncode, result.stdout


def commands(cli):
    """(name, usage lines) of every command, in the order of the main help."""
    status, text = help_text(cli)
    if status != 0:
        sys.exit(f"{cli} --help failed")
    found = []
    for line in text.splitlines():
        match = re.match(r"^  ([a-z][a-z0-9-]*)\b", line)
        if not match or any(name == match.group(1) for name, _ in found):
            continue
        name = match.group(1)
        status, usage = help_text(cli, name)
        prefix = "usage: velkar-cli " + name
        if status == 0 and usage.startswith(prefix):
            found.append((name, usage[len("usage: velkar-cli "):].rstrip("\n").split("\n")))
    if not found:
        sys.exit(f"no commands in {cli} --help")
    return found


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def man_section(found):
    out = []
    for _, usage in found:
        out.append(".TP")
        out.append(".B " + roff(usage[0]))
        synopsis = [line for line in usage[1:] if line.startswith("    ")]
        description = [line.strip() for line in usage[1:] if not line.startswith("    ")]
        for line in synopsis:
            out.append(".br")
            out.append(".B " + roff(line.strip()))
        if description:
            out.append(".br")
            out.extend(roff(line) for line in description)
    return "\n".join(out)


def completion_cases(found):
    cases = []
    for name, usage in found:
        options = sorted(set(re.findall(r"(?<![\w-])(--?[a-z][a-z0-9-]*)", "\n".join(usage))))
        cases.append(f'        {name}) options="{" ".join(options)}" ;;')
    return "\n".join(cases)


def fill(template, out, values):
    with open(template, encoding="utf-8") as source:
        text = source.read()
    for key, value in values.items():
        if key not in text:
            sys.exit(f"{template} has no {key}")
        text = text.replace(key, value)
    with open(out, "w", encoding="utf-8") as target:
        target.write(text)


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    cli, man_template, man_out, bash_template, bash_out = sys.argv[1:]
    found = commands(cli)
    fill(man_template, man_out, {"@VELKAR_COMMANDS@": man_section(found)})
    fill(bash_template, bash_out, {"@VELKAR_COMMANDS@": " ".join(name for name, _ in found),
                                   "@VELKAR_COMMAND_OPTIONS@": completion_cases(found)})


main()
