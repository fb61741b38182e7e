// The JavaScript of the page runs in browsers as ES modules; the scripts of
// the tests and tools run under node. Every file is an ES module.
import js from "@eslint/js";
import globals from "globals";

export default [
    { ignores: ["build/", "node_modules/"] },
    js.configs.recommended,
    {
        files: ["**/*.js", "**/*.mjs"],
        languageOptions: { ecmaVersion: 2022, sourceType: "module" },
        rules: {
            eqeqeq: ["error", "always"],
            "no-var": "error",
            "prefer-const": "error",
        },
    },
    {
        files: ["console/web/**"],
        languageOptions: { globals: { ...globals.browser, ...globals.serviceworker } },
        // Each function of the page's script reads in one go, as the C++
        // core's do (doc/maintaining/web.md).
        rules: { "max-lines-per-function": ["error", { max: 60 }] },
    },
    {
        files: ["eslint.config.js", "scripts/**", "tests/**", "bench/**", "cmake/**"],
        languageOptions: { globals: globals.node },
    },
];
