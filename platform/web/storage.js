// The game's own folder in the browser's storage: /settings, an IndexedDB-backed folder that keeps what
// the game writes there across visits (and offline). It is read in before main() runs; what is written
// goes to the browser's storage when the tab is hidden or closed, or at once through
// Module.persistSettings(). XDG_CONFIG_HOME names it, as the user's config folder does natively.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  const folder = '/settings';
  FS.mkdir(folder);
  ENV.XDG_CONFIG_HOME = folder;
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (error) {
    console.warn(`littlehands: the settings stay for this visit only (${error})`);
    return;
  }
  // The game waits for its settings, but not for a storage that never answers.
  let waiting = true;
  const goOn = why => {
    if (!waiting) return;
    waiting = false;
    if (why) console.warn(`littlehands: the settings could not be read (${why})`);
    removeRunDependency('settings');
  };
  addRunDependency('settings');
  FS.syncfs(true, error => goOn(error));
  setTimeout(() => goOn('the browser\'s storage did not answer'), 3000);
  let saving = false, again = false;
  Module.persistSettings = () => {
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, error => {
      if (error) console.warn(`littlehands: the settings could not be kept (${error})`);
      saving = false;
      if (again) { again = false; Module.persistSettings(); }
    });
  };
  document.addEventListener('visibilitychange', () => { if (document.hidden) Module.persistSettings(); });
  addEventListener('pagehide', () => Module.persistSettings());
});
