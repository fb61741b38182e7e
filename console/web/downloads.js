// The release's list of downloads (downloads.json, which the release writes
// beside the page, in the order a person looks for them), with no DOM:
// which of its entries the page lists, and how their names and sizes read.

// A file of the release folder, named by its path there: each part a plain
// name that starts with a letter or a digit, so never "..", never another
// address than the folder's own.
const file_path = /^[A-Za-z0-9][A-Za-z0-9._+~-]*(?:\/[A-Za-z0-9][A-Za-z0-9._+~-]*)*$/;

// Beside SHA256SUMS when the release is signed. The list names it with no
// size or checksum of its own (it signs the checksums, which cover the
// list), and it is no row of the table: the page tells how to check it.
export const signature = "SHA256SUMS.asc";

// Made when there is a list to show: a number format takes longer to make
// than the rest of the start-up.
let number_format = null;
export const grouped = (n) => (number_format ??= new Intl.NumberFormat("en")).format(n);

export function size_text(bytes) {
    const units = [[2 ** 20, "MiB"], [2 ** 10, "KiB"]];
    for (const [unit, name] of units) {
        if (bytes >= unit) {
            return `${(bytes / unit).toFixed(1)} ${name}`;
        }
    }
    return `${grouped(bytes)} bytes`;
}

// A file's name in the pieces between which it may break across lines:
// after each hyphen, underscore or slash, never inside a word of it.
export function name_pieces(name) {
    return name.match(/[^-_/]+[-_/]*|[-_/]+/g) ?? [];
}

// What the page shows of `downloads` (the list as read from its JSON):
// a row for each entry that names a file of the folder, and whether the
// checksums are signed.
export function listed(downloads) {
    const rows = [];
    let signed = false;
    for (const d of Array.isArray(downloads) ? downloads : []) {
        if (typeof d?.file !== "string" || !file_path.test(d.file)) {
            continue;
        }
        if (d.file === signature) {
            signed = true;
            continue;
        }
        rows.push({
            platform: String(d.platform ?? ""),
            file: d.file,
            size: Number(d.size),
            sha256: String(d.sha256 ?? ""),
        });
    }
    return { rows, signed };
}
