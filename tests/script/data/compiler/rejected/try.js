try { x(); } catch (e) { }
