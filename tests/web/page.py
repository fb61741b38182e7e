"""The page's screen as the tests read it and type into it, in Chromium
through Selenium or in either engine through driver.mjs (browser.py)."""

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import browser
from checks import wait_until
from dialogue import SIZE_PROMPT

# The status line's text once the run has ended, empty before.
STATUS = "return document.querySelector('.zembrisk-status').hidden ? '' :" \
    " document.querySelector('.zembrisk-status').textContent;"


def page_rows(driver):
    """The screen's rows without their trailing blanks, and the cursor's
    [row, column]."""
    return driver.execute_script("""
        const frame = document.querySelector('.zembrisk');
        const rows = frame.querySelector('.zembrisk-screen').textContent.split('\\n')
            .map((row) => row.replace(/ +$/, ''));
        return [rows, [+frame.dataset.row, +frame.dataset.column]];""")


def page_press(driver, keys):
    """Each key: text, "Enter", "Backspace", "Ctrl-D", ("ctrl", letter), a
    Selenium key, or ("paste", text)."""
    if isinstance(driver, browser.node_driver):
        for key in keys:
            if isinstance(key, tuple) and key[0] == "paste":
                driver.request("paste", text=key[1])
            else:
                driver.request("keys", keys=[key])
        return
    for key in keys:
        if isinstance(key, tuple) and key[0] == "paste":
            driver.execute_script("""
                const data = new DataTransfer();
                data.setData('text/plain', arguments[0]);
                document.activeElement.dispatchEvent(new ClipboardEvent('paste',
                    { clipboardData: data, bubbles: true, cancelable: true }));""", key[1])
        elif key == "Ctrl-D" or isinstance(key, tuple) and key[0] == "ctrl":
            letter = "d" if key == "Ctrl-D" else key[1]
            ActionChains(driver).key_down(Keys.CONTROL).send_keys(letter).key_up(
                Keys.CONTROL).perform()
        else:
            word = {"Enter": Keys.ENTER, "Backspace": Keys.BACKSPACE}.get(key, key)
            driver.switch_to.active_element.send_keys(word)


def open_page(driver, url):
    """Opens `url`; true once its screen shows the first prompt, the
    program reading it."""
    driver.get(url)
    return wait_until(lambda: SIZE_PROMPT in " ".join(page_rows(driver)[0]) and
                      driver.execute_script(RUNNING))


RUNNING = "return document.querySelector('.zembrisk').dataset.state === 'running';"

# The window of a phone upright, where the page's screen has 40 columns,
# or of a laptop, where it has 80.
WINDOWS = {40: (390, 844, 3), 80: (1000, 800, 1)}


def set_window(driver, columns):
    """The window's size for a screen `columns` wide, in either driver."""
    width, height, scale = WINDOWS[columns]
    if isinstance(driver, browser.node_driver):
        driver.request("viewport", width=width, height=height, scale=scale)
    else:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": False})
