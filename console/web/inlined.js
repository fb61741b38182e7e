// The module itself, in base64, for the page that is one file: the build
// fills it in and puts this in the place of source.js.
const inlined_module = "@ZEMBRISK_MODULE_BASE64@";

export async function module_bytes() {
    return Uint8Array.from(atob(inlined_module), (c) => c.charCodeAt(0));
}
