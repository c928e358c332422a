var default = 1;
