// The module beside this script. The build fills in its file name, with a
// query that changes with its contents.
const module_file = "@ZEMBRISK_MODULE_FILE@";

export async function module_bytes() {
    let response = null;
    try {
        response = await fetch(new URL(module_file, import.meta.url));
    } catch (error) {
        // A fetch refused by the page's policy fails as one without a network.
        throw new Error(
            `could not fetch ${module_file} (${error.message}): offline, or refused by the ` +
                "page's Content-Security-Policy, whose connect-src must allow it",
            { cause: error },
        );
    }
    if (!response.ok) {
        throw new Error(`${module_file}: ${response.status} ${response.statusText}`);
    }
    return response.arrayBuffer();
}
