#!/usr/bin/env python3
"""Writes the shipped report templates (resources/program/report/*.fr3) from
the short descriptions in templates.txt.

Most templates are lists (a title, the period, one framed row per record and a
line of totals) or documents (company, title, header fields, the document's
lines, totals and footer fields) that differ only in their columns, so they
are described, not drawn. The format of the templates is described in
resources/report/FORMAT.md; the format of the descriptions at the top of
templates.txt.

Usage: make_templates.py [--desc FILE] [--out DIR] [--check]
  --check compares the generated files with those in DIR instead of writing.
"""

import argparse
import os
import re
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

PORTRAIT = (210.0, 297.0)
LANDSCAPE = (297.0, 210.0)
MARGIN = 10.0
FONT = "WenQuanYi Micro Hei"
HEADER_FILL = "#e8e8e8"

FORMATS = {"q": "number:4", "m": "fixed:2", "p": "fixed:2", "d": "date:yyyy-MM-dd", "": ""}


class Column:
    def __init__(self, field, caption, width, fmt, summed, tags, sum_field=None):
        self.field, self.caption, self.width = field, caption, width
        self.fmt, self.summed, self.tags = fmt, summed, tags
        # The field the total adds (default: the column's own).
        self.sum_field = sum_field or field


class Cell:
    def __init__(self, text, tags, weight):
        self.text, self.tags, self.weight = text, tags, weight


class Template:
    def __init__(self, kind, name, title, options):
        self.kind, self.name, self.title, self.options = kind, name, title, options
        self.columns = []  # list of Column
        self.heads = []  # rows of Cell above the lines
        self.foots = []  # rows of Cell after the totals
        self.extra = []  # further line blocks: (dataset, caption, [Column])
        self.variables = {}
        self.drop = set()  # tags whose items are left out
        self.keep = set()  # optional tags whose items are shown

    def shows(self, tags):
        if tags & self.drop:
            return False
        optional = {t for t in tags if t == "@"}
        return optional <= self.keep


def fmt_num(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return s if s not in ("", "-0") else "0"


def attr(name, value):
    return ' %s="%s"' % (name, escape(str(value), {'"': "&quot;"}))


def text_obj(x, y, w, h, content, **kw):
    a = attr("x", fmt_num(x)) + attr("y", fmt_num(y)) + attr("width", fmt_num(w)) + attr("height", fmt_num(h))
    for key in ("fontSize", "bold", "align", "valign", "frame", "format", "wrap", "fill", "hideZeros"):
        if key in kw and kw[key] not in (None, ""):
            v = kw[key]
            if isinstance(v, bool):
                v = "true" if v else "false"
            a += attr(key, v)
    return "    <text%s>%s</text>" % (a, escape(content))


def ds_field(ds, field):
    return '[%s."%s"]' % (ds, field)


def ds_sum(ds, field):
    return '[SUM(<%s."%s">)]' % (ds, field)


def scale_widths(columns, body):
    total = sum(c.width for c in columns)
    factor = body / total if total else 1.0
    out, x = [], 0.0
    for i, c in enumerate(columns):
        w = round(c.width * factor, 1) if i < len(columns) - 1 else round(body - x, 1)
        out.append((x, w))
        x += w
    return out


def page_xml(width, height, font_size=9):
    return '  <page%s%s%s%s%s%s%s%s/>' % (
        attr("width", fmt_num(width)), attr("height", fmt_num(height)), attr("left", fmt_num(MARGIN)),
        attr("top", fmt_num(MARGIN)), attr("right", fmt_num(MARGIN)), attr("bottom", fmt_num(MARGIN)),
        attr("font", FONT), attr("fontSize", fmt_num(font_size)))


def band(btype, name, height, objects, extra=""):
    head = '  <band type="%s" name="%s" height="%s"%s>' % (btype, name, fmt_num(height), extra)
    if not objects:
        return head[:-1] + "/>"
    return "\n".join([head] + objects + ["  </band>"])


def variables_xml(variables):
    if not variables:
        return []
    out = ["  <variables>"]
    for name, value in variables.items():
        out.append('    <variable name="%s">%s</variable>' % (name, escape(value)))
    out.append("  </variables>")
    return out


def cell_rows(rows, y0, body, height, fmt_money):
    """Objects for rows of header or footer cells, cells sharing the width by weight."""
    objs, y = [], y0
    for row in rows:
        total = sum(c.weight for c in row)
        x = 0.0
        for i, c in enumerate(row):
            w = body * c.weight / total if i < len(row) - 1 else body - x
            objs.append(text_obj(x, y, w, height, c.text, wrap=False,
                                 format="fixed:2" if ("$" in c.tags and fmt_money) else None))
            x += w
        y += height
    return objs, y


def column_objects(ds, columns, places, y, height, numbered, header):
    objs = []
    if numbered:
        objs.append(text_obj(0, y, numbered, height, "序号" if header else "[Line#]", align="center", frame="all",
                             bold=header or None, fill=HEADER_FILL if header else None))
    for c, (x, w) in zip(columns, places):
        x += numbered
        if header:
            objs.append(text_obj(x, y, w, height, c.caption, align="center", frame="all", bold=True, fill=HEADER_FILL))
        else:
            content = ds_field(ds, c.field) + ("%" if c.fmt == "p" else "")
            align = "right" if c.fmt in ("q", "m", "p") else None
            objs.append(text_obj(x, y, w, height, content, frame="all", align=align, format=FORMATS[c.fmt] or None,
                                 wrap=False))
    return objs


def totals_objects(ds, columns, places, y, height, numbered, first_text):
    objs = []
    first_width = numbered + (places[0][1] if places else 0)
    objs.append(text_obj(0, y, first_width, height, first_text, frame="all", bold=True, align="center", wrap=False))
    for i, (c, (x, w)) in enumerate(zip(columns, places)):
        if i == 0:
            continue
        content = ds_sum(ds, c.sum_field) if c.summed else ""
        objs.append(text_obj(x + numbered, y, w, height, content, frame="all", align="right",
                             format=FORMATS[c.fmt] or None if c.summed else None, wrap=False))
    return objs


def title_objects(t, body, title_text):
    # A company name of 40 characters fits the line: at 15 points across a
    # landscape page, at 13 across a portrait one.
    name_size = 15 if body >= 40 * 15 * 25.4 / 72 + 1 else 13
    objs = [text_obj(0, 0, body, 8, "[comName]", fontSize=name_size, bold=True, align="center", wrap=False),
            text_obj(0, 8, body, 8, title_text, fontSize=13, bold=True, align="center", wrap=False)]
    return objs, 17


def render_list(t):
    ds = t.options.get("ds", "frxDBDataset1")
    columns = [c for c in t.columns if t.shows(c.tags)]
    total = sum(c.width for c in columns)
    width, height = LANDSCAPE if ("landscape" in t.options or total > 205) else PORTRAIT
    body = width - 2 * MARGIN
    font = 9 if total <= body * 1.15 else 8
    places = scale_widths(columns, body)

    variables = dict(t.variables)
    title_text = t.title
    if "btitle" in t.options:
        variables.setdefault("bTitle", t.title)
        title_text = "[bTitle]"
    if "vtitle" in t.options:
        variables.setdefault("title", t.title)
        title_text = "[title]"
    objs, y = title_objects(t, body, title_text)
    info = []
    if "period" in t.options:
        variables.setdefault("date1", "")
        variables.setdefault("date2", "")
        info.append("统计日期：[date1] 至 [date2]")
    if "ck" in t.options:
        variables.setdefault("ckName", "")
        info.append("仓库：[ckName]")
    if "kh" in t.options:
        variables.setdefault("kh", "")
        info.append("往来单位：[kh]")
    if "class" in t.options:
        variables.setdefault("goodsclass", "")
        info.append("商品类别：[goodsclass]")
    objs.append(text_obj(0, y, body * 0.62, 5, "  ".join(info), wrap=False))
    objs.append(text_obj(body * 0.62, y, body * 0.38, 5, "打印日期：[Date] [Time]", align="right", wrap=False))
    y += 6

    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<kavreport version="1" title="%s">' % escape(t.title),
           page_xml(width, height, font)]
    out += variables_xml(variables)
    out.append(band("reportTitle", "ReportTitle1", y, objs))
    out.append(band("columnHeader", "ColumnHeader1", 7, column_objects(ds, columns, places, 0, 7, 0, True)))
    out.append(band("masterData", "MasterData1", 6, column_objects(ds, columns, places, 0, 6, 0, False),
                    ' dataset="%s"' % ds))
    out.append(band("summary", "Summary1", 6,
                    totals_objects(ds, columns, places, 0, 6, 0, "共[COUNT(%s)]条" % ds)))
    out.append(band("pageFooter", "PageFooter1", 6, [
        '    <line x="0" y="0.5" width="%s" height="0" lineWidth="0.2"/>' % fmt_num(body),
        text_obj(0, 1, body, 5, "第[Page#]页 共[TotalPages#]页", fontSize=8, align="center", wrap=False)]))
    out.append("</kavreport>")
    return "\n".join(out) + "\n"


def render_doc(t):
    ds = t.options.get("ds", "frxDBDataset1")
    columns = [c for c in t.columns if t.shows(c.tags)]
    width, height = LANDSCAPE if "landscape" in t.options else PORTRAIT
    body = width - 2 * MARGIN
    numbered = 0 if "nonumber" in t.options else 9.0
    places = scale_widths(columns, body - numbered)
    heads = [[c for c in row if t.shows(c.tags)] for row in t.heads]
    foots = [[c for c in row if t.shows(c.tags)] for row in t.foots]
    heads = [r for r in heads if r]
    foots = [r for r in foots if r]

    objs, y = title_objects(t, body, t.options.get("titleexpr", t.title))
    head_objs, y = cell_rows(heads, y + 1, body, 5.5, True)
    objs += head_objs
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<kavreport version="1" title="%s">' % escape(t.title),
           page_xml(width, height)]
    out += variables_xml(t.variables)
    # The header repeats on every page, so each page of a long document reads as one.
    out.append(band("pageHeader", "PageHeader1", y + 1, objs))
    if columns:
        out.append(band("columnHeader", "ColumnHeader1", 7, column_objects(ds, columns, places, 0, 7, numbered, True)))
        out.append(band("masterData", "MasterData1", 6,
                        column_objects(ds, columns, places, 0, 6, numbered, False), ' dataset="%s"' % ds))
    for i, (xds, caption, xcols) in enumerate(t.extra):
        xcols = [c for c in xcols if t.shows(c.tags)]
        xplaces = scale_widths(xcols, body - numbered)
        hdr = [text_obj(0, 1, body, 5.5, caption, bold=True, wrap=False)]
        hdr += column_objects(xds, xcols, xplaces, 6.5, 7, numbered, True)
        # A group over a constant prints its header once, before the first row.
        out.append(band("groupHeader", "GroupHeader%d" % (i + 2), 13.5, hdr, ' condition="[\'%s\']"' % xds))
        out.append(band("masterData", "MasterData%d" % (i + 2), 6,
                        column_objects(xds, xcols, xplaces, 0, 6, numbered, False), ' dataset="%s"' % xds))
    summary = []
    sy = 0.0
    if columns and any(c.summed for c in columns) and not t.extra:
        summary += totals_objects(ds, columns, places, 0, 6, numbered, "合计")
        sy = 7.0
    foot_objs, sy = cell_rows(foots, sy + 1, body, 5.5, True)
    summary += foot_objs
    if summary:
        out.append(band("summary", "Summary1", sy + 1, summary))
    out.append(band("pageFooter", "PageFooter1", 7, [
        '    <line x="0" y="0.5" width="%s" height="0" lineWidth="0.2"/>' % fmt_num(body),
        # An address of 40 characters and a telephone number fit beside the page numbers.
        text_obj(0, 1, body - 40, 5, "[comAddress]  电话：[comTele]", fontSize=8, wrap=False),
        text_obj(body - 40, 1, 40, 5, "第[Page#]页 共[TotalPages#]页", fontSize=8, align="right",
                 wrap=False)]))
    out.append("</kavreport>")
    return "\n".join(out) + "\n"


def render_card(t):
    """A one-record voucher: rows of framed cells in a band that prints once
    (or once per row of its data set)."""
    ds = t.options.get("ds")
    width, height = (210.0, 148.0)
    body = width - 2 * MARGIN
    objs, y = title_objects(t, body, t.options.get("titleexpr", t.title))
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<kavreport version="1" title="%s">' % escape(t.title),
           page_xml(width, height, 10)]
    out += variables_xml(t.variables)
    out.append(band("reportTitle", "ReportTitle1", y, objs))
    cells, cy = [], 1.0
    for row in t.heads:
        if row and row[0].text == "=digits":
            cells += digit_boxes(body, cy)
            cy += 14
            continue
        total = sum(c.weight for c in row)
        x = 0.0
        for i, c in enumerate(row):
            w = body * c.weight / total if i < len(row) - 1 else body - x
            cells.append(text_obj(x, cy, w, 8, c.text, frame="all", wrap=False,
                                  format="fixed:2" if "$" in c.tags else None))
            x += w
        cy += 8
    extra = ' dataset="%s"' % ds if ds else ""
    out.append(band("masterData", "MasterData1", cy + 2, cells, extra))
    foot, fy = cell_rows(t.foots, 1, body, 6, True)
    if foot:
        out.append(band("summary", "Summary1", fy + 1, foot))
    out.append("</kavreport>")
    return "\n".join(out) + "\n"


DIGITS = [("亿", "shiyi", "十"), ("亿", "yi", "亿"), ("千万", "qianwan", "千"), ("百万", "baiwan", "百"),
          ("十万", "shiwan", "十"), ("万", "wan", "万"), ("千", "qian", "千"), ("百", "bai", "百"),
          ("十", "shi", "十"), ("元", "yuan", "元"), ("角", "jiao", "角"), ("分", "fen", "分")]


def digit_boxes(body, y):
    """The amount in a Chinese voucher's digit cells, 十亿 down to 分."""
    objs = [text_obj(0, y, 40, 14, "金额", frame="all", align="center", bold=True)]
    w = (body - 40) / len(DIGITS)
    for i, (_, var, caption) in enumerate(DIGITS):
        x = 40 + i * w
        objs.append(text_obj(x, y, w, 6, caption, frame="all", align="center", fill=HEADER_FILL))
        objs.append(text_obj(x, y + 6, w, 8, "[%s]" % var, frame="all", align="center", bold=True))
    return objs


def render_labels(t):
    ds = t.options.get("ds", "frxDBDataset1")
    cols = int(t.options.get("columns", "3"))
    width, height = PORTRAIT
    body = width - 2 * MARGIN
    w = body / cols
    objs = []
    y = 1.0
    for row in t.heads:
        c = row[0]
        if c.text.startswith("=barcode "):
            objs.append('    <barcode x="2" y="%s" width="%s" height="12" type="code128">%s</barcode>'
                        % (fmt_num(y), fmt_num(w - 4), escape(c.text.split(" ", 1)[1])))
            y += 13
            continue
        big = "!" in c.tags
        small = "~" in c.tags  # small type over two lines: a company name of 40 characters
        h = 7 if big or small else 5
        size = 12 if big else 7 if small else None
        objs.append(text_obj(2, y, w - 4, h, c.text, fontSize=size, bold=big or None, wrap=None if small else False,
                             format="fixed:2" if "$" in c.tags else None))
        y += h
    objs.insert(0, '    <rect x="1" y="0.5" width="%s" height="%s" lineWidth="0.2"/>' % (fmt_num(w - 2), fmt_num(y)))
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<kavreport version="1" title="%s">' % escape(t.title),
           page_xml(width, height)]
    out += variables_xml(t.variables)
    out.append(band("masterData", "MasterData1", y + 2, objs, ' dataset="%s" columns="%d"' % (ds, cols)))
    out.append("</kavreport>")
    return "\n".join(out) + "\n"


RENDER = {"list": render_list, "doc": render_doc, "card": render_card, "labels": render_labels}


def parse_options(parts):
    opts = {}
    for p in parts:
        for item in p.split():
            if "=" in item:
                k, v = item.split("=", 1)
                opts[k] = v
            else:
                opts[item] = True
    return opts


def parse_cells(text):
    cells = []
    for raw in text.split(" | "):
        raw = raw.strip()
        tags = set()
        weight = 1.0
        m = re.match(r"^\*(\d+(?:\.\d+)?)\s*", raw)
        if m:
            weight = float(m.group(1))
            raw = raw[m.end():]
        while raw[:1] in ("$", "@", "!", "~"):
            tags.add(raw[0])
            raw = raw[1:]
        cells.append(Cell(raw, tags, weight))
    return cells


def parse(path):
    templates, current, base, titled = [], None, None, None
    macros = {}
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    i = 0
    while i < len(lines):
        line = lines[i].rstrip()
        i += 1
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        word, _, rest = line.strip().partition(" ")
        if word == "define":
            # define NAME: the following column lines up to "end" can be used as "use NAME".
            name = rest.strip()
            body = []
            while lines[i].strip() != "end":
                body.append(lines[i])
                i += 1
            i += 1
            macros[name] = body
            continue
        if word == "use":
            lines[i:i] = macros[rest.strip()]
            continue
        if word in RENDER:
            parts = [p.strip() for p in rest.split("|")]
            current = base = titled = Template(word, parts[0], parts[1], parse_options(parts[2:]))
            templates.append(current)
        elif word == "variant":
            # A variant repeats the last full description with some items left out or added.
            parts = [p.strip() for p in rest.split("|")]
            current = Template(base.kind, parts[0], parts[1], dict(base.options))
            opts = parse_options(parts[2:])
            for k, v in opts.items():
                if k.startswith("-"):
                    current.drop.add(k[1:])
                elif k.startswith("+"):
                    current.keep.add(k[1:])
                else:
                    current.options[k] = v
            # A variant of the same document (one that only leaves out or adds
            # items) prints that document's title; another one its own.
            if current.drop or current.keep:
                current.options.setdefault("titleexpr", titled.options.get("titleexpr", titled.title))
            else:
                current.options.pop("titleexpr", None)
                current.options.update(opts)
                titled = current
            current.columns, current.heads, current.foots = base.columns, base.heads, base.foots
            current.extra, current.variables = base.extra, dict(base.variables)
            templates.append(current)
        elif word == "c":
            toks = rest.split()
            field, caption, width = toks[0], toks[1], float(toks[2])
            fmt, summed, tags, sum_field = "", False, set(), None
            for tok in toks[3:]:
                if tok.startswith("sum="):
                    summed, sum_field = True, tok[4:]
                    continue
                for ch in tok:
                    if ch == "+":
                        summed = True
                    elif ch in "$@":
                        tags.add(ch)
                    else:
                        fmt = ch
            col = Column(field, caption, width, fmt, summed, tags, sum_field)
            (current.extra[-1][2] if current.extra else current.columns).append(col)
        elif word == "lines":
            parts = [p.strip() for p in rest.split("|")]
            current.extra.append((parts[0], parts[1], []))
        elif word == "h":
            current.heads.append(parse_cells(rest))
        elif word == "f":
            current.foots.append(parse_cells(rest))
        elif word == "var":
            name, _, value = rest.partition(" ")
            current.variables[name] = value.strip()
        else:
            raise SystemExit("%s:%d: unknown line: %s" % (path, i, line))
    return templates


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--desc", default=os.path.join(HERE, "templates.txt"))
    ap.add_argument("--out", default=os.path.join(ROOT, "resources", "program", "report"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    templates = parse(args.desc)
    names = [t.name for t in templates]
    dups = {n for n in names if names.count(n) > 1}
    if dups:
        raise SystemExit("described twice: " + ", ".join(sorted(dups)))
    stale = []
    for t in templates:
        text = RENDER[t.kind](t)
        path = os.path.join(args.out, t.name)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(t.name)
            except FileNotFoundError:
                stale.append(t.name)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if args.check and stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    if not args.check:
        print("%d templates written to %s" % (len(templates), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
