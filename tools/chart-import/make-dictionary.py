#!/usr/bin/env python3
"""Writes data/PV50ATTR.DIC, the chart dictionary, from the code layout below and the S-57
object catalogue that GDAL ships (s57objectclasses.csv, s57attributes.csv,
s57expectedinput.csv: English names, primitives, attribute types and enumerated values).

Run it again only when the layout changes:  tools/chart-import/make-dictionary.py > data/PV50ATTR.DIC
"""
import csv
import sys

GDAL = "/usr/share/gdal/"

# Our class codes. None marks a code kept free for classes of the engine's own.
CLASSES = {}
def place(start, names):
    for i, n in enumerate(names):
        if n is not None:
            CLASSES[start + i] = n

place(1, ["ADMARE", "AIRARE", "ACHBRT", "ACHARE", "BCNCAR", "BCNISD", "BCNLAT", "BCNSAW", "BCNSPP",
          "BERTHS", "BRIDGE", None, "BUISGL", "BUAARE", "BOYCAR", "BOYINB", "BOYISD", "BOYLAT",
          "BOYSAW", "BOYSPP", None])
place(22, ["CBLARE", "CBLOHD", "CBLSUB", "CANALS", "CANBNK", "CTSARE", "CAUSWY", "CTNARE", "CHKPNT",
           "CGUSTA", "COALNE", "CONZNE", "COSARE", "CTRPNT", "CONVYR", "CRANES", "CURENT", "CUSZNE",
           "DAMCON", "DAYMAR", "DWRTCL", "DWRTPT", "DEPARE", "DEPCNT"])
place(46, ["SOUNDG", "DISMAR", "DOCARE", None, "DRGARE", "DRYDOC", "DMPGRD"])
place(53, ["DYKCON", "EXEZNE", "FAIRWY", "MARCUL", "FSHFAC", "FNCLNE", "FERYRT", "FSHZNE", "FLODOC",
           "FOGSIG", "FSHGRD", "FORSTC", "FRPARE", "GATCON", "GRIDRN", "HRBARE", "HRBFAC", "HULKES"])
place(72, ["ICEARE"])
place(76, ["ICNARE", "ISTZNE", "LAKARE", "LAKSHR"])
place(81, ["LNDARE", "LNDELV", "LNDRGN", "LNDMRK"])
place(86, ["LIGHTS", None, "LITFLT", "LITVES"])
place(91, ["LOCMAG", "LOKBSN", "LOGPON", "MAGVAR"])
place(97, ["MORFAC", "NAVLNE"])
place(99, ["OBSTRN", "PILBOP", "OSPARE", "OILBAR", "PILPNT", "PIPARE", None, "PIPOHD", "PIPSOL",
           "PRCARE", "OFSPLF", "PRDARE", "PYLONS", "PONTON", None, "RADLNE"])
place(116, ["RADRNG", "RADRFL", "RADSTA", "RTPBCN", "RDOCAL", "RDOSTA", "RAILWY", "RAPIDS", "RCRTCL",
            "RECTRC", "RCTLPT", "RSCSTA", "RESARE"])
place(129, ["RETRFL", "RIVERS", "RIVBNK", "ROADWY", "RUNWAY", "SNDWAV", "SEAARE", "SBDARE", "SLCONS",
            "SISTAT", "SISTAW", "SILTNK", "SLOTOP", "SLOGRD", "SMCFAC", "SPRING", "SQUARE", "STSLNE",
            "SWPARE", "MIPARE", "TESARE"])
place(152, ["SUBTLN"])
place(155, ["SPLARE", "TIDEWY", "TOPMAR"])
place(158, ["LNDMRK/CATLMK=17", "TSELNE", "TSSBND", "TSSCRS", "TSSLPT", "TSSRON", "TSEZNE", None,
            "TUNNEL", "TWRTPT", "UWTROC"])
place(169, ["VEGATN", "WATTUR", "WATFAL", "WEDKLP"])
place(176, ["WRECKS"])
place(194, ["UNSARE"])
place(200, ["MORFAC/CATMOR=7"])
place(220, ["T_HMON", "T_NHMN", "T_TIMS", "TS_FEB", "TS_PAD", "TS_PNH", "TS_PRH", "TS_TIS", "ARCSLN",
            "ASLXIS", "NEWOBJ"])
place(240, ["M_ACCY", "M_CSCL", "M_COVR", "M_HDAT", "M_HOPA", "M_NPUB", "M_NSYS", "M_PROD", "M_QUAL",
            "M_SDAT", "M_SREL", "M_UNIT", "M_VDAT"])

# Classes of the engine's own: (code, geometry, English name).
ENGINE_CLASSES = {
    185: ("-", "Lighthouse or lit structure"),
    186: ("-", "Complex object"),
    187: ("-", "Lighted buoy"),
    188: ("-", "Beacon structure"),
    193: ("L", "Chart line with a symbol reference"),
    194: ("A", "Chart area with a symbol reference"),
    200: ("P", "Buoy"),
    201: ("P", "Aid to navigation"),
    203: ("P", "Beacon"),
    217: ("A", "Chart information"),
}
ENGINE_NAMES = {
    46: "Sounding",
    158: "Tower",
    194: "Unsurveyed area",
    200: "Mooring buoy",
}

DANGER = {0x2c, 0x2d, 0x2e, 0x32, 0x51, 0x63, 0x67, 0x69, 0x6d, 0x6f, 0xa8, 0xb0}
CAUTION = {4, 23, 27, 29, 42, 43, 50, 52, 56, 57, 63, 72, 76, 77, 101, 108, 125, 128, 148, 152, 155,
           161, 163, 164, 167, 176, 193, 194}

# Display categories: 1 base, 2 standard, 4 other.
BASE = {"COALNE", "LNDARE", "DEPARE", "UWTROC", "WRECKS", "OBSTRN", "TSSLPT", "TSELNE", "TSSBND",
        "TSEZNE", "TSSCRS", "TSSRON", "TWRTPT", "DWRTPT", "DWRTCL", "ISTZNE", "PRCARE", "PILPNT",
        "PYLONS", "OFSPLF", "DAMCON", "DYKCON", "SLCONS", "CANALS", "RIVERS", "LAKARE", "DOCARE",
        "UNSARE", "GATCON", "LOKBSN", "DRYDOC", "FLODOC", "HULKES", "PONTON", "BRIDGE", "CAUSWY"}
STANDARD = {"BCNCAR", "BCNISD", "BCNLAT", "BCNSAW", "BCNSPP", "BOYCAR", "BOYINB", "BOYISD", "BOYLAT",
            "BOYSAW", "BOYSPP", "LIGHTS", "DAYMAR", "TOPMAR", "LITFLT", "LITVES", "FOGSIG", "RTPBCN",
            "RDOSTA", "RADSTA", "LNDMRK", "BUISGL", "BUAARE", "ACHARE", "ACHBRT", "RESARE", "CTNARE",
            "CBLARE", "PIPARE", "FAIRWY", "DRGARE", "NAVLNE", "RECTRC", "RCRTCL", "RADLNE", "MIPARE",
            "MARCUL", "FSHFAC", "CBLOHD", "PIPOHD", "HRBFAC", "BERTHS", "MORFAC", "DEPCNT", "CTSARE",
            "DMPGRD", "FSHGRD", "ICEARE", "ICNARE", "OSPARE", "SUBTLN", "SPLARE", "RCTLPT", "SILTNK",
            "CBLSUB", "PIPSOL", "DISMAR", "OBSTRN", "WATTUR", "SNDWAV", "SBDARE", "TUNNEL"}

# Drawing priority: areas first, then lines, then points; larger values are drawn later (on top).
PRIORITY = {
    "DEPARE": 10, "DRGARE": 11, "UNSARE": 12, "SEAARE": 13, "LNDARE": 20, "LNDRGN": 21, "BUAARE": 21,
    "LAKARE": 22, "RIVERS": 22, "CANALS": 22, "DOCARE": 22, "LOKBSN": 22, "DRYDOC": 23, "FLODOC": 23,
    "DEPCNT": 40, "COALNE": 50, "SLCONS": 50, "LAKSHR": 50, "RIVBNK": 50, "CANBNK": 50,
    "SOUNDG": 55, "OBSTRN": 60, "UWTROC": 60, "WRECKS": 60, "PILPNT": 61, "PYLONS": 61,
    "OFSPLF": 62, "LNDMRK": 70, "LNDMRK/CATLMK=17": 70, "BUISGL": 70, "SILTNK": 70,
    "DAYMAR": 81, "TOPMAR": 82, "FOGSIG": 83, "RTPBCN": 83, "RADRFL": 83, "LIGHTS": 85,
}
POINT_PRIORITY = 80   # buoys, beacons and other aids
AREA_PRIORITY = 30    # areas that are drawn as boundaries and symbols
LINE_PRIORITY = 50
MIXED_PRIORITY = 65   # a point or an area, such as a hulk or a seabed area
ENGINE_PRIORITY = {185: 80, 186: 80, 187: 80, 188: 80, 193: 50, 194: 12, 200: 80, 201: 80, 203: 80,
                   217: 5}

ATTRIBUTES = {}
def aplace(start, names):
    for i, n in enumerate(names):
        if n is not None:
            ATTRIBUTES[start + i] = n

aplace(1, ["BURDEP", "CALSGN", "CATACH", "CATBRG", "CATBUA", "CATCBL", "CATCAM", "CATCOA", "CATDAM",
           "CATDIS", "CATDOC", "CATDPG", "CATFNC", "CATFRY", "CATFIF", "CATFOG", "CATFOR", "CATGAT",
           "CATHAF", "CATHLK", "CATICE", "CATINB", "CATLND", "CATLAM", "CATLIT", "CATMFA", "CATMPA",
           "CATMOR", "CATNAV", "CATOBS", "CATOFP", "CATOLB", "CATPLE", "CATPIL", "CATPIP", "CATPRA",
           "CATPYL", "CATRAS", "CATRTB", "CATROS", "CATTRK", "CATRSC", "CATREA", "CATROD", "CATSEA",
           "CATSLC", "CATSIT", "CATSIW", "CATSIL", "CATSLO", "CATSPM", "CAT_TS", "CATTSS", "CATVEG",
           "CATWAT", "CATWED", "CATWRK", "LITCHR", "COLOUR", "COLPAT", "CONDTN", "CONRAD", "CONVIS",
           "DATEND", "DATSTA", "DRVAL1", "DRVAL2", "ELEVAT", "EXPSOU", "SIGFRQ", "FUNCTN", "SIGGRP",
           "HEIGHT", "HORCLR", "HORDAT", "HORLEN", "HORWID", "INFORM", "MLTYLT", "OBJNAM", "NATION",
           "NATCON", "NATSUR", "MARSYS", "ORIENT", "SIGPER", "PICREP", "PILDST", "PRODCT", "PUBREF",
           "QUASOU", "RADWAL", "RADIUS", "RYRMGV", "RESTRN", "SCAMAX", "SCAMIN", None, None, "SECTR1",
           "SECTR2", "SIGSEQ", "BCNSHP", "BUISHP", "BOYSHP", "TOPSHP", None, "SORIND", "STATUS",
           "TXTDSC", "TIMEND", "TIMSTA", "VALDCO", "VALMAG", "VALNMR", "VALSOU", "VERCLR", "VERCCL",
           "VERCOP", "VERCSA", "VERDAT", "VERLEN", "LITVIS", "WATLEV"])
aplace(145, ["AGENCY", "CATCOV", "CATQUA", "CATZOC", None, "CPDATE", "CSCALE", "DUNITS", None, "HUNITS",
             "HORACC"])
aplace(157, ["NMDATE", "POSACC", "PUNITS", "PRCTRY"])
aplace(176, ["QUAPOS", "RECDAT", "RECIND", "SCVAL1", "SCVAL2", "SHIPAM", "SOUACC", "SDISMX", "SDISMN",
             "SORDAT", "SURATH", "SUREND", "SURSTA", "SURTYP", "TECSOU", "VERACC"])
aplace(201, ["CATAIR", "CATCAN", "CATCHP", "CATCTR", "CATCON", "CATCRN", "CATLMK", "CATRUN", "CATSCF",
             "COMCHA", "CURVEL", "ESTRNG", "EXCLIT", "SIGGEN", "ICEFAC", "JRSDTN", "LIFCAP", "NATQUA",
             "PEREND", "PERSTA", "TRAFIC", "VALACM", "VALLMA", "VALMXR", "NINFOM", "NOBJNM", "NPLDST",
             "NTXTDS"])

# Attributes of the engine's own: code -> (type, label).
ENGINE_ATTRIBUTES = {
    129: ("T", "Symbol reference"),
    130: ("C", "Depth estimated"),
    153: ("T", "Depth units"),      # never imported; keeps the meta block's alphabetical gap
    156: ("T", "Last update"),
    174: ("T", "Production date"),
    175: ("T", "Quality rating"),
}
ENGINE_ATTRIBUTES.pop(153)
# Labels that read "X of Y" where S-57 says "Y X".
RENAMES = {
    "BCNSHP": "Shape of beacon", "BUISHP": "Shape of building", "BOYSHP": "Shape of buoy",
    "TOPSHP": "Shape of topmark", "SIGGRP": "Group of signal", "SIGPER": "Period of signal",
    "SIGSEQ": "Sequence of signal", "SIGFRQ": "Frequency of signal",
    "LITCHR": "Characteristic of light", "MARSYS": "Navigational system of marks",
    "OBJNAM": "Name of object",
}
# Values that the S-57 edition this catalogue follows had and later editions withdrew.
EXTRA_VALUES = {
    "CATREA": {2: "anchoring prohibition area", 3: "fishing prohibition area"},
    "LITCHR": {21: "fixed, vertically disposed (withdrawn)", 22: "fixed, horizontally disposed (withdrawn)",
               23: "fixed and flashing, vertically disposed (withdrawn)",
               24: "fixed and flashing, horizontally disposed (withdrawn)"},
}
# Attributes of the legend object, always stored as text.
VALUE_ATTR = {130: {1: "depth estimated from the surrounding depth areas"}}


def read_csv(name):
    with open(GDAL + name, newline="", encoding="latin-1") as f:
        return list(csv.DictReader(f))


def main():
    s57_classes = {r["Acronym"]: r for r in read_csv("s57objectclasses.csv")
                   if r["Code"].isdigit() and 1 <= int(r["Code"]) < 400 and r["Acronym"].isupper()}
    s57_attrs = {r["Acronym"]: r for r in read_csv("s57attributes.csv")
                 if r["Code"].isdigit() and 1 <= int(r["Code"]) < 500 and r["Acronym"][:1] != "$"
                 and (r["Acronym"].isupper() or r["Acronym"] == "CAT_TS")}
    values = {}
    for r in read_csv("s57expectedinput.csv"):
        if r["Code"].isdigit() and r["ID"].isdigit():
            values.setdefault(int(r["Code"]), {})[int(r["ID"])] = r["Meaning"].strip()

    # Every S-57 attribute gets a code: the ones the layout leaves out follow from 229 on.
    placed = set(ATTRIBUTES.values())
    nxt = 229
    for acr in sorted(s57_attrs, key=lambda a: int(s57_attrs[a]["Code"])):
        if acr not in placed:
            ATTRIBUTES[nxt] = acr
            nxt += 1
    placed_classes = {c.split("/")[0] for c in CLASSES.values()}
    missing = [a for a in s57_classes if a not in placed_classes and not a.startswith("C_")]
    for a in missing:
        sys.exit("class without a code: " + a)
    for acr in ATTRIBUTES.values():
        if acr not in s57_attrs:
            sys.exit("unknown attribute " + acr)

    out = sys.stdout
    out.write(HEADER)
    out.write("TIDEDATA /usr/share/xtide/harmonics-dwf-20191229-free.tcd\n\n")
    out.write("; ---- Classes ----\n")
    out.write(";     code source            geometry category priority flags name\n")
    rows = {}
    for code, src in CLASSES.items():
        acr = src.split("/")[0]
        r = s57_classes[acr]
        prims = "".join(p[0] for p in r["Primitives"].split(";") if p in ("Point", "Line", "Area"))
        name = ENGINE_NAMES.get(code, r["ObjectClass"].strip())
        if acr == "SOUNDG":
            prims = "P"
        cat = 1 if acr in BASE else 2 if acr in STANDARD else 4
        if acr.startswith("M_") or acr.startswith("T") and "_" in acr or acr in ("ARCSLN", "ASLXIS", "NEWOBJ"):
            cat = 4
        prio = PRIORITY.get(src, PRIORITY.get(acr))
        if prio is None:
            prio = (POINT_PRIORITY if prims == "P" else AREA_PRIORITY if prims == "A"
                    else LINE_PRIORITY if "L" in prims else MIXED_PRIORITY)
        rows[code] = (src, prims or "-", cat, prio, name)
    for code, (geom, name) in ENGINE_CLASSES.items():
        if code in rows:
            src, prims, cat, prio, n = rows[code]
            rows[code] = (src, geom, cat, ENGINE_PRIORITY[code], ENGINE_NAMES.get(code, n))
        else:
            cat = 2 if code in (185, 187, 188, 200, 201, 203) else 4
            rows[code] = ("-", geom, cat, ENGINE_PRIORITY[code], name)
    for code in sorted(rows):
        src, prims, cat, prio, name = rows[code]
        flags = 0 if code == 217 or src.startswith("M_") else 1
        if code in DANGER:
            flags |= 8
        if code in CAUTION:
            flags |= 0x10
        out.write('CLASS %3d %-18s %-3s %d %3d 0x%02x "%s"\n' % (code, src, prims, cat, prio, flags, name))
    out.write('\nDEFAULT 194 129 "II25"\n')
    out.write("\n; ---- Attributes ----\n")
    out.write(";    code source type label\n")
    types = {"E": "C", "L": "L", "F": "N", "I": "N", "A": "T", "S": "T"}
    for code in sorted(list(ATTRIBUTES) + list(ENGINE_ATTRIBUTES)):
        if code in ENGINE_ATTRIBUTES:
            t, label = ENGINE_ATTRIBUTES[code]
            out.write('ATTR %3d %-7s %s "%s"\n' % (code, "-", t, label))
            for v, text in VALUE_ATTR.get(code, {}).items():
                out.write('VALUE %3d %3d "%s"\n' % (code, v, text))
            continue
        acr = ATTRIBUTES[code]
        r = s57_attrs[acr]
        label = RENAMES.get(acr, r["Attribute"].strip())
        out.write('ATTR %3d %-7s %s "%s"\n' % (code, acr, types[r["Attributetype"]], label))
        vals = dict(values.get(int(r["Code"]), {}))
        vals.update(EXTRA_VALUES.get(acr, {}))
        for v in sorted(vals):
            out.write('VALUE %3d %3d "%s"\n' % (code, v, vals[v].replace('"', "'")))
    return 0


HEADER = open(__file__.replace("make-dictionary.py", "dictionary-header.txt")).read()

if __name__ == "__main__":
    sys.exit(main())
