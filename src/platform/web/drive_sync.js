// SPDX-License-Identifier: GPL-2.0-or-later
// fsync on drive C writes the drive to the browser's storage and waits for
// it. The toolchain's own version reports a failed write as success; here a
// full storage is ENOSPC (disk full) and any other refusal EIO, so that a
// save that did not reach the storage is a disk failure the person sees.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    return Asyncify.handleSleep(function (wakeUp) {
      var stream;
      try {
        stream = SYSCALLS.getStreamFromFD(fd);
      } catch (error) {
        wakeUp(error.errno || {{{ cDefine('EBADF') }}});
        return;
      }
      if (!stream.node.mount.type.syncfs) {
        wakeUp(0);
        return;
      }
      Module.page.syncDrive().then(function () { wakeUp(0); }, function (error) {
        wakeUp(error && error.name === 'QuotaExceededError' ? {{{ cDefine('ENOSPC') }}}
                                                            : {{{ cDefine('EIO') }}});
      });
    });
  },
});
