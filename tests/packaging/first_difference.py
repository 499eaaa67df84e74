"""Where two packages first differ: the member, its metadata or the byte
offset, looking inside .deb, .tar.gz and .zip archives as deep as they go."""
import gzip
import io
import tarfile
import zipfile


def first_offset(a, b):
    return next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))


def ar_members(data):
    members, at = [], 8  # after "!<arch>\n"
    while at + 60 <= len(data):
        header = data[at : at + 60]
        size = int(header[48:58])
        name = header[:16].decode().strip().rstrip("/")
        meta = {
            "mtime": header[16:28].strip(),
            "uid": header[28:34].strip(),
            "gid": header[34:40].strip(),
            "mode": header[40:48].strip(),
        }
        members.append((name, meta, data[at + 60 : at + 60 + size]))
        at += 60 + size + size % 2
    return members


def tar_members(data):
    with tarfile.open(fileobj=io.BytesIO(data)) as tar:
        return [
            (
                m.name,
                {k: v for k, v in m.get_info().items() if k != "chksum"},
                tar.extractfile(m).read() if m.isfile() else b"",
            )
            for m in tar.getmembers()
        ]


def zip_members(data):
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        return [
            (
                i.filename,
                {"time": i.date_time, "attributes": i.external_attr, "extra": i.extra.hex(), "method": i.compress_type},
                archive.read(i),
            )
            for i in archive.infolist()
        ]


def members(name, data):
    """The archive's members as (name, metadata, bytes), or None for a plain file."""
    if name.endswith(".deb"):
        return ar_members(data)
    if name.endswith(".zip"):
        return zip_members(data)
    if name.endswith(".gz"):
        unpacked = gzip.decompress(data)
        if name.endswith(".tar.gz"):
            return tar_members(unpacked)
        return [("(gzip content)", {}, unpacked)]
    return None


def describe(name, a, b):
    inside_a, inside_b = members(name, a), members(name, b)
    if inside_a is None:
        return f"{name}: first different byte at offset {first_offset(a, b)} (sizes {len(a)} and {len(b)})"
    for (name_a, meta_a, data_a), (name_b, meta_b, data_b) in zip(inside_a, inside_b):
        if name_a != name_b:
            return f"{name}: member {name_a} where the other has {name_b}"
        if meta_a != meta_b:
            changed = {k: (meta_a[k], meta_b.get(k)) for k in meta_a if meta_a[k] != meta_b.get(k)}
            return f"{name}: {name_a}: {changed}"
        if data_a != data_b:
            return describe(f"{name}: {name_a}", data_a, data_b)
    if len(inside_a) != len(inside_b):
        return f"{name}: {len(inside_a)} members against {len(inside_b)}"
    return f"{name}: same members, the archive's own bytes differ at offset {first_offset(a, b)}"


def between(path_a, path_b):
    """'' when the two files are the same, else where they first differ."""
    with open(path_a, "rb") as file_a, open(path_b, "rb") as file_b:
        a, b = file_a.read(), file_b.read()
    return "" if a == b else describe(path_a.rsplit("/", 1)[-1], a, b)
