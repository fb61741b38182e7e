import assert from "node:assert/strict";
import { test } from "node:test";

import { listed, name_pieces, size_text } from "../../../console/web/downloads.js";

test("a file's name breaks only after a hyphen, an underscore or a slash", () => {
    const cases = [
        ["zembrisk_1.10.4_amd64.deb", ["zembrisk_", "1.10.4_", "amd64.deb"]],
        ["zembrisk-1.10.4-linux-mips64el.tar.gz",
            ["zembrisk-", "1.10.4-", "linux-", "mips64el.tar.gz"]],
        ["freedos/ZEMBRISK.ZIP", ["freedos/", "ZEMBRISK.ZIP"]],
        ["LICENSE.txt", ["LICENSE.txt"]],
        ["a--b", ["a--", "b"]],
    ];
    for (const [name, pieces] of cases) {
        assert.deepEqual(name_pieces(name), pieces, name);
        assert.equal(name_pieces(name).join(""), name, name);
    }
});

test("only a file of the release folder is listed; the signature is no row", () => {
    const entry = (file) => ({ platform: "P", file, size: 10, sha256: "ab".repeat(32) });
    const files = ["zembrisk_1.10.4_amd64.deb", "freedos/ZEMBRISK.ZIP", "LICENSE.txt"];
    const refused = ["javascript:alert(1)", "../secret", "a/../../b", "//example.com/x",
        "/etc/passwd", ".hidden", "a//b", "a/", "", "https://example.com/x", "a b"];
    const list = [...refused.map(entry), ...files.map(entry), { file: 7 }, null, "x",
        { platform: "Signature of SHA256SUMS", file: "SHA256SUMS.asc" }];
    const { rows, signed } = listed(list);
    assert.deepEqual(rows.map((r) => r.file), files);
    assert.equal(signed, true);
    assert.equal(listed(list.slice(0, -1)).signed, false);
    assert.deepEqual(listed({ not: "a list" }), { rows: [], signed: false });
});

test("a size reads in bytes, KiB or MiB", () => {
    const cases = [[0, "0 bytes"], [1023, "1,023 bytes"], [1024, "1.0 KiB"],
        [23456, "22.9 KiB"], [2 ** 20, "1.0 MiB"], [3000000, "2.9 MiB"]];
    for (const [bytes, text] of cases) {
        assert.equal(size_text(bytes), text, String(bytes));
    }
});
